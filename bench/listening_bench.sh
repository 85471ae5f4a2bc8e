#!/usr/bin/env bash
# The animated reverse run at the fast end while an assistive tool listens: a
# real AT-SPI client that takes the events a screen reader takes (and only
# counts them) against the program in Xvfb. Prints the runs' own times (their
# summary lines) and the times from the press to the result box.
# Usage: listening_bench.sh PARCELOT
set -euo pipefail
exec bash "$(dirname "$0")/../tests/session/atspi_test.sh" "$1" bench-fast
