#!/usr/bin/env bash
# Peak memory of a long animated run at the fast end against the idle
# window's: parcelot started on a shared 10 x 10 two-star puzzle under a
# private Xvfb, its peak memory (VmHWM) read once the window is up and idle,
# then the reverse run animated at the fast end (about 190,000 cells tested,
# over 400,000 log lines, of which the log keeps the last 100,000), and the
# peak read again when the result box is up.
# With "boards": the window on the built-in board against the window on a
# 25 x 25 board (tests/data/layout-25x25-1star.txt), started in turn, RUNS
# times each (3 unless told): the peak once the window is up and idle, and
# again once a search without animation has solved the board and its box
# is closed; the ratio of the two windows' peaks, median over the runs.
# Usage: peak_memory_bench.sh PARCELOT [PUZZLE_NAME]
#        peak_memory_bench.sh PARCELOT boards [RUNS]
set -euo pipefail
parcelot=$(realpath "$1")
name=${2:-shared03}
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/../tests/session/x11_session.sh"
# (The 25 x 25 window, frame included, is taller than 800 pixels.)
if [ "$name" = boards ]; then x11_session_start --wm --screen 1600x1000; else x11_session_start --wm; fi
work=$x11_work
trap '[ -n "${app:-}" ] && kill "$app" 2>/dev/null; x11_session_stop' EXIT
hwm() { awk '/^VmHWM/ { print $2 }' "/proc/$app/status"; }

if [ "$name" = boards ]; then
    runs=${3:-3}
    # peaks LAYOUT...: "IDLE SOLVED" in KiB, the window started on LAYOUT.
    peaks() {
        "$parcelot" "$@" >"$work/app.log" 2>&1 &
        app=$!
        local window idle
        window=$(x11_session_window "$app") || { echo "no window" >&2; exit 1; }
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        sleep 1
        idle=$(hwm)
        # From the board, by the keys: animation off, then "Solve it
        # (Forward trial guesses)"; the box closed with Return.
        xdotool windowfocus --sync "$window"
        xdotool key --clearmodifiers Tab Tab space Tab Tab space
        until [ "$(xdotool search --all --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -ge 2 ]; do
            kill -0 "$app" || { echo "parcelot ended" >&2; cat "$work/app.log" >&2; exit 1; }
            sleep 0.2
        done
        xdotool key --clearmodifiers Return
        sleep 0.5
        echo "$idle $(hwm)"
        kill "$app"
        wait "$app" 2>/dev/null || true
        app=
    }
    ratios=()
    for run in $(seq "$runs"); do
        read -r bi bs < <(peaks)
        read -r gi gs < <(peaks "$here/../tests/data/layout-25x25-1star.txt")
        ratio=$(awk -v g="$gs" -v b="$bs" 'BEGIN { printf "%.3f", g / b }')
        ratios+=("$ratio")
        echo "run $run: built-in board idle $((bi / 1024)) MiB, solved $((bs / 1024)) MiB ($bs KiB); 25 x 25 idle $((gi / 1024)) MiB, solved $((gs / 1024)) MiB ($gs KiB); ratio $ratio"
    done
    printf '%s\n' "${ratios[@]}" | sort -n |
        awk '{ r[NR] = $1 } END { printf "peak memory, 25 x 25 board / built-in board: median %s over %d runs (target 1.2)\n", r[int((NR + 1) / 2)], NR }'
    exit 0
fi

link=$(awk -v n="$name" '$1 == n { print $4 }' "$here/../tests/data/shared_puzzles.txt")
"$parcelot" "$link" >"$work/app.log" 2>&1 &
app=$!
window=$(x11_session_window "$app") || { echo "no window" >&2; exit 1; }
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 1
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
