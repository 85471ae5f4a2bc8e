#!/usr/bin/env bash
# The window's place on screens of several sizes, under a window manager:
# where it was designed to open (416, 128, frame included) when the whole
# window fits there, the nearest place where it fits when not, and centred
# where it fits nowhere. Read from the window system (the frame openbox put
# round it), and looked at in a screenshot: the board where the window is.
# Usage: placement_test.sh PARCELOT SCREEN_GRAB OUTDIR
set -euo pipefail
parcelot=$1 grab=$2 outdir=$3

. "$(dirname "$0")/x11_session.sh"

# The frame's geometry, as "x y width height" on the screen, once the window
# manager has framed the window and it has stayed put for a moment.
frame_geometry() { # frame_geometry WINDOW
    local last= now= _ extents
    for _ in $(seq 100); do
        extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
        if [ -n "$extents" ]; then
            now=$(xwininfo -id "$1" | awk -v e="$extents" '
                BEGIN { split(e, m, ",") }   # left, right, top, bottom
                /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                /Width:/ { w = $NF } /Height:/ { h = $NF }
                END { print x - m[1], y - m[3], w + m[1] + m[2], h + m[3] + m[4] }')
            [ "$now" = "$last" ] && { echo "$now"; return 0; }
            last=$now
        fi
        sleep 0.1
    done
    echo "the window's frame did not settle (last: '$last')" >&2
    return 1
}

failures=0
# check SCREEN SCALE EXPECT [LAYOUT]: EXPECT is designed, nearest or
# centred; the program started on LAYOUT (a file of tests/data) if given.
check() {
    local screen=$1 scale=$2 expect=$3 layout=()
    [ -n "${4:-}" ] && layout=("$(dirname "$0")/../data/$4")
    local sw=${screen%x*} sh=${screen#*x}
    x11_session_start --wm --screen "$screen"
    QT_SCALE_FACTOR=$scale "$parcelot" "${layout[@]}" >"$x11_work/app.log" 2>&1 &
    local app=$! window geometry
    window=$(x11_session_window "$app") || { echo "no window on $screen" >&2; exit 1; }
    geometry=$(frame_geometry "$window")
    read -r fx fy fw fh <<<"$geometry"
    # The designed place, in the screen's pixels.
    local dx dy
    dx=$(awk -v s="$scale" 'BEGIN { printf "%d", 416 * s + 0.5 }')
    dy=$(awk -v s="$scale" 'BEGIN { printf "%d", 128 * s + 0.5 }')
    local ok=true fits=true
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$sw" ] && [ $((fy + fh)) -le "$sh" ] || fits=false
    case "$expect" in
    designed) [ "$fx" = "$dx" ] && [ "$fy" = "$dy" ] || ok=false ;;
    # Moved left just as far as it must; the top stays where designed. One
    # pixel either way for a scale factor's rounding.
    nearest) $fits && [ $((sw - fx - fw)) -le 1 ] && [ $((fy - dy)) -le 1 ] && [ $((dy - fy)) -le 1 ] || ok=false ;;
    centred) [ $((2 * fx + fw - sw)) -le 2 ] && [ $((sw - 2 * fx - fw)) -le 2 ] &&
             [ $((2 * fy + fh - sh)) -le 2 ] && [ $((sh - 2 * fy - fh)) -le 2 ] || ok=false ;;
    esac
    [ "$expect" = centred ] || $fits || ok=false
    echo "screen $screen, scale $scale${4:+, $4}: frame at $fx, $fy, $fw x $fh ($expect expected)"
    # What the user sees: at scale 1, the board where the window is (where
    # the window is whole on the screen).
    if $ok && [ "$scale" = 1 ] && $fits; then
        local shot="$outdir/placement-$screen${4:+-${4%.txt}}.png" board
        board=$(QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 "$grab" "$shot" ${layout:+--layout "${layout[0]}"} | sed -n 's/^board at \([0-9]*\),\([0-9]*\),.*/\1 \2/p') || true
        local cx cy
        cx=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $NF }')
        cy=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $NF }')
        # The board's outline starts 25 pixels into the window (24 and a frame).
        [ "$board" = "$((cx + 25)) $((cy + 25))" ] || { echo "board at '$board' in $shot, window at $cx, $cy" >&2; ok=false; }
    fi
    $ok || { echo "  not where expected" >&2; failures=$((failures + 1)); }
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    x11_session_stop
}

mkdir -p "$outdir"
check 1280x800 1 designed
check 1024x768 1 nearest
check 1280x1024 1.5 nearest
check 640x480 1 centred
# Windows grown for their boards: the 14 x 14 one still fits where designed,
# the 25 x 25 one (921 x 748 inside its frame) is moved left as far as it
# must on a screen that holds it, and centred on one that does not even with
# the smallest cells (871 x 698 on 800 x 600).
check 1280x800 1 designed layout-14x14-3stars.txt
check 1280x1024 1 nearest layout-25x25-1star.txt
check 800x600 1 centred layout-25x25-1star.txt
[ "$failures" -eq 0 ] || { echo "$failures placements not as expected" >&2; exit 1; }
echo "every placement as expected"
