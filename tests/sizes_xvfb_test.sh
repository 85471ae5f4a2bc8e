#!/usr/bin/env bash
# Boards of other sizes in the real program under a real X server (Xvfb,
# with a window manager):
#   window: the in-process checks of SIZES_WINDOW_TEST that want a real X
#     server (the 6 x 6 board's pixels as they were; a shared 10 x 10
#     two-star puzzle from its link, solved with animation at the fast end);
#   close: the program started on that puzzle, animation switched off and a
#     run started that takes seconds, then closed from the window manager
#     during the run: it must end within a second.
# Usage: sizes_xvfb_test.sh PARCELOT SIZES_WINDOW_TEST window|close
set -euo pipefail
parcelot=$1 test_binary=$2 mode=$3
here=$(dirname "$0")
. "$here/x11_session.sh"
x11_session_start --wm
work=$x11_work
trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; x11_session_stop' EXIT

if [ "$mode" = window ]; then
    QT_QPA_PLATFORM=xcb PARCELOT_TEST_DATA="$here/data" "$test_binary" \
        builtInBoardAsBefore linkedPuzzleAtTheFastEnd
    exit 0
fi

# shared01: about 10^8 cells tested forward, seconds without animation.
link=$(awk '$1 == "shared01" { print $4 }' "$here/data/shared_puzzles.txt")
"$parcelot" "$link" >"$work/app.log" 2>&1 &
app=$!
window=$(x11_session_window "$app") || { cat "$work/app.log" >&2; echo "no window" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.3
# "Animate solving progress" off, then "Solve it (Forward trial guesses)",
# at their places in the window.
xdotool mousemove --window "$window" 40 372 click 1
sleep 0.2
xdotool mousemove --window "$window" 444 396 click 1
sleep 0.5
kill -0 "$app" 2>/dev/null || { echo "parcelot ended before the close" >&2; cat "$work/app.log" >&2; exit 1; }
start=$(date +%s%N)
wmctrl -i -c "$window"
ended=false
for _ in $(seq 100); do
    kill -0 "$app" 2>/dev/null || { ended=true; break; }
    sleep 0.02
done
took=$(( ($(date +%s%N) - start) / 1000000 ))
if ! $ended; then
    echo "parcelot still runs ${took} ms after the close" >&2
    exit 1
fi
status=0
wait "$app" || status=$?
app=
echo "closed during the run: ended after ${took} ms, exit status $status"
[ "$took" -lt 1000 ] || { echo "more than a second" >&2; exit 1; }
