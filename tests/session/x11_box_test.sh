#!/usr/bin/env bash
# The result box under a real window manager (openbox, in Xvfb), for a run
# that ends while the user is away from the window: on another workspace, or
# with the window minimised. Once the user is back, the box is mapped, not
# iconic, on the window's workspace, transient for the window itself, above
# it and active, also after a click on the window, and Return closes it.
# Usage: x11_box_test.sh PARCELOT
set -euo pipefail
parcelot=$1
. "$(dirname "${BASH_SOURCE[0]}")/x11_session.sh"
x11_session_start --wm

"$parcelot" >"$x11_work/app.log" 2>&1 &
app=$!
fail() {
    echo "FAILED: $*" >&2
    wmctrl -l >&2 || true
    cat "$x11_work/app.log" >&2
    kill "$app" 2>/dev/null || true
    exit 1
}
main=$(x11_session_window "Parcelot  Versiom" 20) || fail "no main window"
desk=$(xprop -id "$main" _NET_WM_DESKTOP | sed -n 's/.* = //p')
box_title=$(basename "$parcelot")
box_title=${box_title%%.*}
box_title=${box_title:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${box_title:1}")

# The box: the managed window of that caption (on any workspace).
box() { wmctrl -l | awk -v t="$box_title" '{ s = $0; for (i = 0; i < 3; i++) sub(/^[^ ]+ +/, "", s) }
    s == t { print $1; exit }'; }
until_true() {
    local tries=$(($1 * 20)) _
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
    return 1
}
box_up() { [ -n "$(box)" ]; }
no_box() { [ -z "$(box)" ]; }
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }
active() { [ "$(printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{ print $NF }')")" = "$(printf '%d' "$1")" ]; }

# The slider one step from its fast end (100 ms pauses: a forward run of
# about 2.4 s), through its own keys; the window's places are the program's.
xdotool mousemove --window "$main" 60 438 click 1 key End key Left
for away in workspace minimised; do
    xdotool mousemove --window "$main" 444 396 click 1 # Solve it (Forward trial guesses)
    case $away in
        workspace) wmctrl -s $(((desk + 1) % 4)) ;;
        minimised) xdotool windowminimize "$main" ;;
    esac
    no_box || fail "$away: the run ended before the user went away"
    # The run ends while the user is away; only then does the user come back.
    # On another workspace the box is managed there, out of sight; a box of
    # the minimised window waits for it, so the run is given twice the time
    # the first one took.
    case $away in
        workspace)
            started=$(date +%s%N)
            until_true 20 box_up || fail "$away: the run did not end"
            run_ms=$((($(date +%s%N) - started) / 1000000))
            [ "$(wmctrl -d | awk '$2 == "*" { print $1 }')" != "$desk" ] ||
                fail "$away: the window's workspace was shown when the box came"
            ;;
        minimised)
            sleep "$(((2 * run_ms + 999) / 1000))"
            no_box || fail "$away: the box came up without its window"
            ;;
    esac
    case $away in
        workspace) wmctrl -s "$desk" ;;
        minimised) wmctrl -i -a "$main" ;;
    esac
    until_true 5 box_up || fail "$away: no box once the user is back"
    b=$(box)
    until_true 5 active "$b" || fail "$away: the box is not the active window"
    state=$(wm_state "$b")
    [ "$state" = Normal ] || fail "$away: the box is $state"
    [ "$(wm_state "$main")" = Normal ] || fail "$away: the window is $(wm_state "$main")"
    xwininfo -id "$b" | grep -q 'Map State: IsViewable' || fail "$away: the box is not mapped"
    [ "$(xprop -id "$b" _NET_WM_DESKTOP | sed -n 's/.* = //p')" = "$desk" ] ||
        fail "$away: the box is not on the window's workspace"
    # The window manager is told of no minimise or maximise button (Motif
    # hints: functions 8 and 16, decorations 32 and 64).
    read -r _ functions decorations _ <<<"$(xprop -id "$b" _MOTIF_WM_HINTS | sed 's/.* = //; s/,/ /g')"
    (((functions & 24) == 0 && (decorations & 96) == 0)) ||
        fail "$away: the box asks for minimise or maximise ($(xprop -id "$b" _MOTIF_WM_HINTS))"
    for_window=$(xprop -id "$b" WM_TRANSIENT_FOR | sed -n 's/.*# //p')
    [ "$((for_window))" = "$((main))" ] || fail "$away: the box is transient for $for_window, not the window"
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    above=false
    for w in $stacking; do
        [ "$((w))" = "$((main))" ] && above=false
        [ "$((w))" = "$((b))" ] && above=true
    done
    $above || fail "$away: the box is not above the window ($stacking)"
    # A click on the window beside the box leaves the box above and active.
    # (Not within the first tenth of a second after a box came up with its
    # window from being minimised: openbox may then leave no window with the
    # keyboard.)
    sleep 0.5
    xdotool mousemove --window "$main" 10 200 click 1
    until_true 3 active "$b" || fail "$away: a click on the window took the keyboard from the box"
    [ "$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g' | awk '{ print $NF }')" = \
      "$(printf '0x%x' "$b")" ] || fail "$away: a click on the window put it above the box"
    xdotool key Return
    until_true 5 no_box || fail "$away: Return did not close the box"
    kill -0 "$app" 2>/dev/null || fail "$away: the program ended"
    echo "$away: the box is back with the window, transient for it, above it, active; Return closed it"
done
kill "$app"
wait "$app" 2>/dev/null || true
