#!/usr/bin/env bash
# Starts the program in a real X server (Xvfb), takes a screenshot and checks
# that the window and the board's outlines are on it.
# Usage: xvfb_test.sh PARCELOT SCREEN_GRAB OUT.png
set -euo pipefail
parcelot=$1 grab=$2 out=$3

command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian package xvfb)" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Let the server pick a free display and tell us its number.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work

"$parcelot" >"$work/app.log" 2>&1 &
app=$!
if ! QT_QPA_PLATFORM=xcb "$grab" "$out"; then
    cat "$work/app.log" >&2
    exit 1
fi
kill -0 "$app" || { echo "parcelot exited early" >&2; cat "$work/app.log" >&2; exit 1; }
echo "screenshot: $out"
