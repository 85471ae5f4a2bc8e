#!/usr/bin/env bash
# The animated reverse run at the fast end against its floor, in one go: on
# the X11 platform under a private Xvfb, then on the offscreen platform.
# Usage: animated_bench.sh PARCELOT_WINDOW_BENCH [RUNS]
set -euo pipefail
bench=$(realpath "$1")
runs=${2:-7}

. "$(dirname "${BASH_SOURCE[0]}")/private_xvfb.sh"
export XDG_RUNTIME_DIR=$work

status=0
DISPLAY=$xvfb_display QT_QPA_PLATFORM=xcb "$bench" "$runs" 2>/dev/null || status=$?
echo
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$bench" "$runs" 2>/dev/null || status=$?
exit "$status"
