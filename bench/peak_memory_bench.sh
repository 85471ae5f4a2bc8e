#!/usr/bin/env bash
# Peak memory of a long animated run at the fast end against the idle
# window's: parcelot started on a shared 10 x 10 two-star puzzle under a
# private Xvfb, its peak memory (VmHWM) read once the window is up and idle,
# then the reverse run animated at the fast end (about 190,000 cells tested,
# over 400,000 log lines, of which the log keeps the last 100,000), and the
# peak read again when the result box is up.
# Usage: peak_memory_bench.sh PARCELOT [PUZZLE_NAME]
set -euo pipefail
parcelot=$(realpath "$1")
name=${2:-shared03}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/../tests/x11_session.sh"
x11_session_start --wm
work=$x11_work
trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; x11_session_stop' EXIT

link=$(awk -v n="$name" '$1 == n { print $4 }' "$here/../tests/data/shared_puzzles.txt")
"$parcelot" "$link" >"$work/app.log" 2>&1 &
app=$!
window=$(x11_session_window "$app") || { echo "no window" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 1
hwm() { awk '/^VmHWM/ { print $2 }' "/proc/$app/status"; }
idle=$(hwm)
# The speed slider to its fast end (a click on it, then End), then
# "Solve it (Reverse trial guesses)".
xdotool mousemove --window "$window" 164 442 click 1
xdotool key End
xdotool mousemove --window "$window" 444 436 click 1
start=$(date +%s)
# The run is over when a second window (the result box) is up.
until [ "$(xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -ge 2 ]; do
    kill -0 "$app" || { echo "parcelot ended" >&2; cat "$work/app.log" >&2; exit 1; }
    sleep 0.5
done
peak=$(hwm)
echo "$name reverse at the fast end: $(( $(date +%s) - start )) s; peak memory (VmHWM) idle $((idle / 1024)) MiB, after the run $((peak / 1024)) MiB, ratio $(awk -v p="$peak" -v i="$idle" 'BEGIN { printf "%.2f", p / i }')"
