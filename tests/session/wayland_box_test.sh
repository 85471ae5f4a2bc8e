#!/usr/bin/env bash
# The program's boxes as a Wayland client of weston, with real input from the
# test's own seat (weston_input.c, loaded by weston_test.sh): run inside
#   PARCELOT_WESTON_MODULES=weston-input.so PARCELOT_WESTON_ARGS=--use-pixman \
#       weston_test.sh wayland_box_test.sh PARCELOT
# A solve from the keyboard brings up the result box; the box's toplevel has
# the main window's as its parent in the client's protocol log; a click on the
# main window leaves the box above it, and Return closes it; its caption is
# whole in the title bar Qt draws. The About box (F1) the same, closed with
# Escape. Last, the compositor's close of the main window ends the program.
set -euo pipefail
parcelot=$1
fifo=$XDG_RUNTIME_DIR/weston-input
out=$XDG_RUNTIME_DIR/weston-input.out
[ -p "$fifo" ] || { echo "weston has no test seat (weston-input.so not loaded)" >&2; exit 1; }

log=$XDG_RUNTIME_DIR/app.log
fail() {
    echo "FAILED: $*" >&2
    echo "--- the compositor's windows, top first:" >&2
    cmd windows >&2 || true
    grep -v '^\[' "$log" >&2 || true
    exit 1
}

# cmd COMMAND: hands one command to the seat and prints its answer. (Also
# called in subshells: the count of commands sent is the seat's own.)
cmd() {
    local sent
    sent=$(($(grep -c '^begin ' "$out" 2>/dev/null || true) + 1))
    echo "$*" >"$fifo"
    local _
    for _ in $(seq 200); do
        grep -q -x -e "ok $sent" -e "error $sent: .*" "$out" 2>/dev/null && break
        sleep 0.02
    done
    sed -n "/^begin $sent\$/,/^\(ok\|error\) $sent/p" "$out" | sed '1d;$d'
    grep -q -x "ok $sent" "$out" || { echo "weston-input: '$*' not done" >&2; return 1; }
}

# Fields of the window captioned exactly $1: X Y WIDTH HEIGHT ACTIVATED
# FOCUSED, and its place from the top of the stack (1 is the top).
window() {
    cmd windows | awk -v t="$1" '{ title = $0; for (i = 0; i < 7; i++) sub(/^[^ ]* /, "", title) }
        title == t { print $2, $3, $4, $5, $6, $7, NR; exit }'
}

# until SECONDS CONDITION...: polls the condition until it holds.
until_true() {
    local tries=$(($1 * 20)) _
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
    return 1
}
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
running() { kill -0 "$app" 2>/dev/null; }

main_title="Parcelot  Versiom 3.0"
box_title=$(basename "$parcelot")
box_title=${box_title%%.*}
box_title=${box_title:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${box_title:1}")

WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$parcelot" >"$log" 2>&1 &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT
until_true 20 shown "$main_title" || fail "no main window"
read -r _ _ _ _ active focused _ <<<"$(window "$main_title")"
[ "$active$focused" = 11 ] || fail "the main window did not get the keyboard"

KEY_ESC=1 KEY_TAB=15 KEY_ENTER=28 KEY_SPACE=57 KEY_F1=59

# The caption in the title bar that Qt draws on Wayland ends short of where the
# bar cuts it, 77 pixels from the frame's right edge (its buttons; to its left,
# 35 pixels of margin and icon): the box is wide enough for it.
title_whole() {
    local box=$1 file=$XDG_RUNTIME_DIR/box.ppm id min_h h
    # No title bar where the window is no taller than its contents (Qt draws
    # none without a buffer integration that has decorations, as under the
    # leak checker here).
    id=$(grep -o "xdg_toplevel@[0-9]*\.set_title(\"$box\")" "$log" | tail -n1 | sed 's/[^@]*@\([0-9]*\).*/\1/')
    min_h=$(grep -o "xdg_toplevel@$id\.set_min_size([0-9]*, [0-9]*)" "$log" | tail -n1 | sed 's/.*, \([0-9]*\))/\1/')
    read -r _ _ _ h _ <<<"$(window "$box")"
    if [ -n "$min_h" ] && [ "$h" -le "$min_h" ]; then
        echo "'$box': no title bar drawn by Qt, no caption to look at"
        return
    fi
    cmd pixels "$file" "$box" >/dev/null || fail "no pixels of '$box' (weston --use-pixman)"
    python3 - "$file" "$box" <<'PY' || fail "the caption of '$box' is cut"
import sys
data = open(sys.argv[1], "rb").read()
magic, size, depth, rest = data.split(b"\n", 3)
w, h = map(int, size.split())
px = lambda x, y: rest[(y * w + x) * 3:(y * w + x) * 3 + 3]
ground = px(w // 2, 2)
ink = [x for x in range(35, w - 77) for y in range(4, 27)
       if sum(abs(a - b) for a, b in zip(px(x, y), ground)) > 150]
print(f"'{sys.argv[2]}': frame {w} px wide, caption from x {min(ink, default=-1)} "
      f"to {max(ink, default=-1)}, the bar cuts it at {w - 77}")
sys.exit(0 if ink and max(ink) < w - 77 - 2 else 1)
PY
}

# A click on the main window where the box is not; then the box must still be
# the top window, and a key must close it.
click_then_close() {
    local box=$1 key=$2
    read -r mx my mw mh _ <<<"$(window "$main_title")"
    read -r bx by bw bh _ <<<"$(window "$box")"
    local x y found=false
    for point in "$((mx + 12)) $((my + mh / 2))" "$((mx + mw - 12)) $((my + mh / 2))" \
                 "$((mx + mw / 2)) $((my + mh - 12))"; do
        read -r x y <<<"$point"
        if ((x < bx || x >= bx + bw || y < by || y >= by + bh)); then found=true; break; fi
    done
    $found || fail "the box covers every point tried on the main window"
    cmd click "$x" "$y" >/dev/null
    sleep 0.3
    read -r _ _ _ _ active focused place <<<"$(window "$box")"
    echo "after a click on the main window at $x,$y: '$box' is window $place from the top," \
         "activated $active, keyboard $focused"
    [ "$place" = 1 ] || fail "the click on the main window put it above '$box'"
    cmd key "$key" >/dev/null
    until_true 5 gone "$box" || fail "key $key did not close '$box'"
    running || fail "the program ended with '$box'"
}

# The result box: animation off (the second control), then the forward solve
# (two further on), from the keyboard.
for k in $KEY_TAB $KEY_TAB $KEY_SPACE $KEY_TAB $KEY_TAB $KEY_SPACE; do cmd key "$k" >/dev/null; done
until_true 10 shown "$box_title" || fail "no result box"
sleep 0.3
title_whole "$box_title"
click_then_close "$box_title" "$KEY_ENTER"

# The main window has the keyboard again after a click on it.
read -r mx my mw mh _ <<<"$(window "$main_title")"
cmd click "$((mx + 12))" "$((my + mh / 2))" >/dev/null
cmd key "$KEY_F1" >/dev/null
until_true 10 shown "About Parcelot" || fail "no About box"
sleep 0.3
title_whole "About Parcelot"
click_then_close "About Parcelot" "$KEY_ESC"
# In the protocol log, each box's toplevel names the main window's as its
# parent (set_parent comes before the title), and keeps it while it is up:
# Qt is told of the parent only while the box is shown (ui/Platform.cpp), and
# a Qt that passed the drop on to the compositor (a set_parent with nil, or
# another parent, after the first) would leave the box without its window.
awk -v main="$main_title" '
    function toplevel(s) { sub(/^xdg_toplevel@/, "", s); sub(/\..*/, "", s); return s }
    match($0, /xdg_toplevel@[0-9]+\.set_parent\([^)]*\)/) {
        s = substr($0, RSTART, RLENGTH); id = toplevel(s)
        p = s; sub(/^[^(]*\(/, "", p); sub(/\)$/, "", p); sub(/^xdg_toplevel@/, "", p)
        if (id in named) {
            if (p != mainId) {
                dropped++
                printf "box \"%s\": xdg_toplevel@%s, parent set to %s after the first\n", named[id], id, p
            }
        } else parent[id] = p }
    match($0, /xdg_toplevel@[0-9]+\.set_title\(".*"\)/) {
        s = substr($0, RSTART, RLENGTH); id = toplevel(s)
        t = s; sub(/^[^"]*"/, "", t); sub(/"\)$/, "", t)
        if (t == main) mainId = id
        else if (!(id in named)) {
            boxes++; ok = parent[id] != "" && parent[id] == mainId; parented += ok; named[id] = t
            printf "box \"%s\": xdg_toplevel@%s, parent %s\n", t, id, ok ? "the main window" : "none" }
        delete parent[id] }
    match($0, /xdg_toplevel@[0-9]+\.destroy\(\)/) { delete named[toplevel(substr($0, RSTART, RLENGTH))] }
    END { exit !(boxes == 2 && parented == boxes && !dropped) }' "$log" ||
    fail "a box's xdg_toplevel has no set_parent naming the main window's, or lost it later"

# The compositor's close of the main window (xdg_toplevel.close) ends the program.
cmd close "$main_title" >/dev/null
until_true 10 eval '! running' || fail "the program did not end at the compositor's close"
wait "$app" || fail "the program ended with status $?"
trap - EXIT
echo "the result box and the About box: parented, above the window after a click, closed by their keys"
