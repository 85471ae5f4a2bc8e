#!/usr/bin/env bash
# How long an assistive tool's requests take while an animated run waits in
# its pauses at the slow end (1000 ms): a real AT-SPI client against the
# program in Xvfb, with the client's time-outs long enough to measure.
# Usage: pause_requests_bench.sh PARCELOT
set -euo pipefail
exec bash "$(dirname "$0")/../tests/session/atspi_test.sh" "$1" bench-pause
