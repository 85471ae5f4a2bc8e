#!/usr/bin/env bash
# The animated reverse run at the fast end against its floor, in one go: on
# the X11 platform under a private Xvfb, then on the offscreen platform.
# Usage: animated_bench.sh PARCELOT_WINDOW_BENCH [RUNS]
set -euo pipefail
bench=$(realpath "$1")
runs=${2:-7}

command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
# -noreset: without it the server starts afresh whenever its last client
# leaves, and a program starting just then finds no display.
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export XDG_RUNTIME_DIR=$work

status=0
DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb "$bench" "$runs" 2>/dev/null || status=$?
echo
env -u DISPLAY QT_QPA_PLATFORM=offscreen "$bench" "$runs" 2>/dev/null || status=$?
exit "$status"
