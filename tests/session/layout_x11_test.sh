#!/usr/bin/env bash
# The program in a real X server (Xvfb) with the real clipboard (xsel) and
# real key presses (xdotool): a layout given on the command line, Ctrl+C on
# the board giving its link, Ctrl+V pasting a table, a bad paste and one from
# a clipboard nobody owns leaving the board, "No solution found" for a layout without one, and a paste during a
# run. A box's text is read as a screen reader reads it (box_text.py, over a
# private session bus and at-spi2-core's accessibility bus).
# Usage: layout_x11_test.sh PARCELOT
set -euo pipefail
parcelot=$1

launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3 # Debian's own, which has pyatspi
for tool in Xvfb xdotool xsel dbus-daemon "$launcher" "$python"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/dev.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    if [ -n "${bus_launcher:-}" ]; then
        for child in $(pgrep -P "$bus_launcher" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
        kill "$bus_launcher" 2>/dev/null || true
    fi
    [ -n "${bus:-}" ] && kill "$bus" 2>/dev/null || true
    # Any xsel still serving the clipboard goes with the server.
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; echo "--- program's output" >&2; cat "$work/app.log" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
exec 3>&-
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY

exec 4>"$work/bus"
dbus-daemon --session --nofork --nopidfile --address="unix:dir=$work" --print-address=4 \
    >"$work/dbus.log" 2>&1 &
bus=$!
for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.05; done
[ -s "$work/bus" ] || { echo "dbus-daemon did not start" >&2; exit 1; }
exec 4>&-
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
bus_launcher=$!
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

builtin_link=https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a
strips=$'111111\n222222\n333333\n444444\n555555\n666666'
strips_link=https://puzz.link/p?starbattle/6/6/1/000000vvvvvv
no_solution=$'112233\n333333\n444444\n555555\n666666\n666666'

# Each row a figure, from a file named on the command line.
printf '%s\n' "$strips" >"$work/strips.txt"
QT_QPA_PLATFORM=xcb "$parcelot" "$work/strips.txt" >"$work/app.log" 2>&1 &
app=$!
window=$(xdotool search --sync --name '^Parcelot  Versiom 3\.0$' | head -n 1)
[ -n "$window" ] || fail "no window"
alive() { kill -0 "$app" 2>/dev/null || fail "parcelot exited ($1)"; }

focus() { xdotool windowfocus --sync "$1"; }
keys() { xdotool key --clearmodifiers "$@"; }
set_clipboard() { printf '%s' "$1" | xsel --clipboard --input; }
# The clipboard once it holds what a copy put there (or the last state).
clipboard_after_copy() {
    local was=$1 now
    for _ in $(seq 100); do
        now=$(xsel --clipboard --output 2>/dev/null || true)
        [ "$now" != "$was" ] && break
        sleep 0.05
    done
    printf '%s' "$now"
}
# The board's link as Ctrl+C on it gives it.
board_link() {
    focus "$window"
    set_clipboard "(nothing copied)"
    keys ctrl+c
    clipboard_after_copy "(nothing copied)"
}
# Waits for the program's box, returns its text and closes it.
box_text() {
    "$python" "$(dirname "$0")/box_text.py" --pid "$app" box || fail "no box came up"
}
# Waits until a search runs, or until none does.
wait_search() {
    "$python" "$(dirname "$0")/box_text.py" --pid "$app" "$1" || fail "waiting for the search ($1)"
}

got=$(board_link)
[ "$got" = "$strips_link" ] || fail "the layout from the command line: Ctrl+C gave '$got'"
echo "ok command line layout, Ctrl+C: $got"

builtin_table=$'111112\n111222\n122223\n145553\n445653\n446633'
focus "$window"
set_clipboard "$builtin_table"
keys ctrl+v
got=$(board_link)
[ "$got" = "$builtin_link" ] || fail "after pasting the built-in table, Ctrl+C gave '$got'"
echo "ok Ctrl+V of a table"

focus "$window"
set_clipboard $'111112\n111222\n12222\n145553\n445653\n446633'
keys ctrl+v
text=$(box_text)
[[ "$text" == *"This layout cannot be read:"*"line 3 has 5 figure numbers, 6 expected"* ]] ||
    fail "bad paste: the box said '$text'"
got=$(board_link)
[ "$got" = "$builtin_link" ] || fail "after a bad paste, Ctrl+C gave '$got'"
alive "bad paste"
echo "ok bad paste leaves the board"

# A clipboard that nobody owns (a fresh login's, or one whose owner quit).
focus "$window"
xsel --clipboard --clear
keys ctrl+v
text=$(box_text)
[[ "$text" == *"the clipboard holds no text"* ]] || fail "paste from an empty clipboard: the box said '$text'"
alive "paste from an empty clipboard"
got=$(board_link)
[ "$got" = "$builtin_link" ] || fail "after a paste from an empty clipboard, Ctrl+C gave '$got'"
echo "ok paste from an empty clipboard"

# No solution: animation off (Tab to its box, Space), then Tab to the
# forward solve button and Return.
focus "$window"
set_clipboard "$no_solution"
keys ctrl+v
keys Tab Tab space Tab Tab Return
text=$(box_text)
[[ "$text" == *"No solution found"* ]] || fail "unsolvable layout: the box said '$text'"
alive "no solution"
echo "ok No solution found"

# A paste during an animated run (animation back on: Shift+Tab from the
# solve button to its box): the run stops, the new board stands.
focus "$window"
keys shift+Tab shift+Tab space Tab Tab Return
wait_search running
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 100)) $((Y + 100)) click 1
set_clipboard "$strips"
keys ctrl+v
# The keys wait for the run's next pause: the clipboard must still hold the
# table then. The paste stops the search.
wait_search idle
got=$(board_link)
[ "$got" = "$strips_link" ] || fail "after a paste during a run, Ctrl+C gave '$got'"
# The stopped run shows no box.
! xdotool search --onlyvisible --name '^Parcelot$' >/dev/null 2>&1 || fail "a box came up after the paste during a run: '$(box_text)'"
alive "paste during a run"
echo "ok paste during a run"
