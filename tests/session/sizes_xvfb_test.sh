#!/usr/bin/env bash
# Boards of other sizes in the real program under a real X server (Xvfb,
# with a window manager):
#   window: the in-process checks of SIZES_WINDOW_TEST that want a real X
#     server (the 6 x 6 board's pixels as they were; a shared 10 x 10
#     two-star puzzle from its link, solved with animation at the fast end);
#   close: the program started on that puzzle, animation switched off and a
#     run started that takes seconds, then closed from the window manager
#     during the run: it must end within a second;
#   boards: the program started on a 14 x 14 three-star and on a 25 x 25
#     one-star layout (tests/data), looked at in screenshots (SCREEN_GRAB):
#     the board grown to cells of 20 pixels, outlined as the layout's
#     figures, the log empty, the footer's text where the window grew to;
#     then with figure numbers in every cell, and the 25 x 25 one solved
#     (animation off, the forward search, the box closed with Return) with
#     its stars a solution. The screenshots go to OUTDIR;
#   small: the 25 x 25 one-star layout on a 1366 x 768 screen, which cannot
#     hold its window with cells of 20 pixels: the window whole on the
#     screen, frame included, with cells as large as let it be (of 18 pixels
#     at the least), looked at in a screenshot (OUTDIR/25x25-1366x768.png).
# Usage: sizes_xvfb_test.sh PARCELOT SIZES_WINDOW_TEST window|close
#        sizes_xvfb_test.sh PARCELOT SCREEN_GRAB boards|small OUTDIR
set -euo pipefail
parcelot=$1 test_binary=$2 mode=$3
here=$(dirname "$0")
. "$here/x11_session.sh"
# The 25 x 25 window, frame included, is taller than 800 pixels.
case "$mode" in
boards) x11_session_start --wm --screen 1600x1000 ;;
small) x11_session_start --wm --screen 1366x768 ;;
*) x11_session_start --wm ;;
esac
work=$x11_work
trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; x11_session_stop' EXIT

if [ "$mode" = boards ]; then
    grab=$test_binary outdir=$4
    mkdir -p "$outdir"
    shoot() { # shoot NAME LAYOUT [--numbers|--solved]
        local name=$1 layout=$2
        shift 2
        QT_QPA_PLATFORM=xcb "$grab" "$outdir/$name.png" --layout "$layout" "$@" ||
            { cat "$work/app.log" >&2; echo "$name: not as expected ($outdir/$name.png)" >&2; exit 1; }
    }
    for board in 14x14-3stars 25x25-1star; do
        layout=$here/../data/layout-$board.txt
        "$parcelot" "$layout" >"$work/app.log" 2>&1 &
        app=$!
        window=$(x11_session_window "$app") || { cat "$work/app.log" >&2; echo "no window" >&2; exit 1; }
        shoot "$board" "$layout"
        echo "$board: window $(xwininfo -id "$window" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w " x " h }')"
        # The keys alone, whatever the places: the board has the focus;
        # Tab, Space: "Show figure numbers".
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        xdotool windowfocus --sync "$window"
        xdotool key --clearmodifiers Tab space
        shoot "$board-numbers" "$layout" --numbers
        if [ "$board" = 25x25-1star ]; then
            # Figure numbers off; Tab, Space: animation off; Tab, Tab, Space:
            # "Solve it (Forward trial guesses)", a second or so.
            xdotool key --clearmodifiers space Tab space Tab Tab space
            for _ in $(seq 300); do
                [ "$(xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -ge 2 ] && break
                sleep 0.1
            done
            [ "$(xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -ge 2 ] ||
                { echo "$board: no result box" >&2; exit 1; }
            xdotool key --clearmodifiers Return
            sleep 0.3
            shoot "$board-solved" "$layout" --solved
        fi
        kill "$app"
        wait "$app" 2>/dev/null || true
        app=
    done
    exit 0
fi

if [ "$mode" = small ]; then
    grab=$test_binary outdir=$4
    mkdir -p "$outdir"
    layout=$here/../data/layout-25x25-1star.txt
    "$parcelot" "$layout" >"$work/app.log" 2>&1 &
    app=$!
    window=$(x11_session_window "$app") || { cat "$work/app.log" >&2; echo "no window" >&2; exit 1; }
    shot=$outdir/25x25-1366x768.png
    found=$(QT_QPA_PLATFORM=xcb "$grab" "$shot" --layout "$layout" --least 18) ||
        { echo "$found" >&2; echo "the board not as expected ($shot)" >&2; exit 1; }
    cell=$(sed -n 's/^board of 25 x 25 cells of \([0-9]*\) pixels$/\1/p' <<<"$found")
    # The frame, once the window manager has put it round the window.
    for _ in $(seq 50); do
        extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
        [ -n "$extents" ] && break
        sleep 0.1
    done
    read -r fx fy fw fh < <(xwininfo -id "$window" | awk -v e="$extents" '
        BEGIN { split(e, m, ",") }
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF }
        END { print x - m[1], y - m[3], w + m[1] + m[2], h + m[3] + m[4] }')
    echo "25 x 25 on 1366 x 768: cells of $cell pixels, frame at $fx, $fy, $fw x $fh"
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1366 ] && [ $((fy + fh)) -le 768 ] ||
        { echo "the window is not whole on the screen" >&2; exit 1; }
    # As large as fit: a pixel more a cell makes the window 25 pixels higher.
    [ "$cell" -lt 20 ] && [ $((fh + 25)) -gt 768 ] ||
        { echo "cells of $cell pixels: not the largest that fit" >&2; exit 1; }
    exit 0
fi

if [ "$mode" = window ]; then
    QT_QPA_PLATFORM=xcb PARCELOT_TEST_DATA="$here/../data" "$test_binary" \
        builtInBoardAsBefore linkedPuzzleAtTheFastEnd
    exit 0
fi

# shared01: about 10^8 cells tested forward, seconds without animation.
link=$(awk '$1 == "shared01" { print $4 }' "$here/../data/shared_puzzles.txt")
"$parcelot" "$link" >"$work/app.log" 2>&1 &
app=$!
window=$(x11_session_window "$app") || { cat "$work/app.log" >&2; echo "no window" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.3
# "Animate solving progress" off, then "Solve it (Forward trial guesses)",
# at their places in the window.
xdotool mousemove --window "$window" 40 372 click 1
sleep 0.2
# CPU time of the program so far, in clock ticks: it must grow as the
# search runs, or the close would end a program that was not searching.
cpu() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
before=$(cpu)
xdotool mousemove --window "$window" 444 396 click 1
sleep 0.5
kill -0 "$app" 2>/dev/null || { echo "parcelot ended before the close" >&2; cat "$work/app.log" >&2; exit 1; }
busy=$(( $(cpu) - before ))
ticks=$(getconf CLK_TCK)
[ "$busy" -ge $((ticks * 3 / 10)) ] || { echo "no search ran: $busy ticks of CPU in 0.5 s" >&2; exit 1; }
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
