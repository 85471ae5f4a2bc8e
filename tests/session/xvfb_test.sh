#!/usr/bin/env bash
# Starts the program in a real X server (Xvfb), takes a screenshot and checks
# that the window, the board's outlines and the log's text are on it, and that
# the window carries the program's own icon (from the build folder: the
# built-in copy).
# Usage: xvfb_test.sh PARCELOT SCREEN_GRAB OUT.png [dark|focus]
# dark: under a dark desktop palette, one of qt6ct's colour schemes.
# focus: the board's focus mark under real keys and clicks: none at start-up,
# on the current cell after arrow keys, none after a click (OUT.png is the
# picture with the mark); then F1's About box, and Ctrl+Q in it ending the
# program.
set -euo pipefail
parcelot=$1 grab=$2 out=$3 palette=${4:-}

command -v xprop >/dev/null || { echo "xprop is not installed (Debian package x11-utils)" >&2; exit 1; }
. "$(dirname "$0")/x11_session.sh"
x11_session_start
work=$x11_work
trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; x11_session_stop' EXIT

unset QT_QPA_PLATFORMTHEME
grab_args=()
app_env=()
if [ "$palette" = dark ]; then
    [ -f /usr/share/qt6ct/colors/darker.conf ] || { echo "qt6ct is not installed" >&2; exit 1; }
    mkdir -p "$work/config/qt6ct"
    cat >"$work/config/qt6ct/qt6ct.conf" <<EOF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
EOF
    app_env=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/config")
    grab_args=(--dark)
fi

[ "$palette" = focus ] && grab_args=(--focus none)

env "${app_env[@]}" "$parcelot" >"$work/app.log" 2>&1 &
app=$!
if ! QT_QPA_PLATFORM=xcb "$grab" "$out" "${grab_args[@]}"; then
    cat "$work/app.log" >&2
    exit 1
fi
kill -0 "$app" || { echo "parcelot exited early" >&2; cat "$work/app.log" >&2; exit 1; }

# Qt hands the window the sizes of its icon up to 128 pixels; the built-in
# copy has these.
window=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Parcelot .*/\1/p' | head -n 1)
[ -n "$window" ] || { echo "no window named Parcelot on the display" >&2; xwininfo -root -tree >&2; exit 1; }
sizes=$(xprop -id "$window" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | tr '\n' ' ')
if [ "$sizes" != "32x32 48x48 64x64 128x128 " ]; then
    echo "the window's icon is not the program's own: sizes '$sizes'" >&2
    exit 1
fi
echo "window $window icon sizes: $sizes"

if [ "$palette" = focus ]; then
    command -v xdotool >/dev/null || { echo "xdotool is not installed" >&2; exit 1; }
    grab_focus() { # grab_focus OUT.png EXPECTED
        QT_QPA_PLATFORM=xcb "$grab" "$1" --focus "$2" || { cat "$work/app.log" >&2; exit 1; }
    }
    # The window taking the keyboard shows no mark yet.
    xdotool windowfocus --sync "$window"
    grab_focus "$work/focused.png" none
    xdotool key --clearmodifiers Right Right Down
    grab_focus "$out" 2,1
    # A click on cell 4, 4 (the board at 24, 24 in the window, cells of 44
    # pixels and a grid line) takes it away.
    xdotool mousemove --window "$window" 227 227 click 1
    grab_focus "$work/clicked.png" none
    # Keys bring it back, on the clicked cell's neighbour.
    xdotool key --clearmodifiers Up
    grab_focus "$work/keys-again.png" 4,3
    # F1 opens the About box, which takes the keys; Ctrl+Q there closes it
    # and the window, and the program ends.
    xdotool key --clearmodifiers F1
    about=$(x11_session_window "About Parcelot" 10) || { echo "F1 opened no About box" >&2; exit 1; }
    echo "About box $about"
    xdotool key --clearmodifiers ctrl+q
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$app" 2>/dev/null; then echo "Ctrl+Q in the About box left the program running" >&2; exit 1; fi
    wait "$app" || { echo "parcelot ended with an error after Ctrl+Q" >&2; cat "$work/app.log" >&2; exit 1; }
    app=
    echo "Ctrl+Q closed the About box and the window"
fi
echo "screenshot: $out"
