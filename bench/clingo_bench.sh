#!/usr/bin/env bash
# The command line beside the answer-set solver a puzzle author would use
# instead (clingo, Debian's gringo package), from process start to exit,
# started in turn so that a slow spell of the machine falls on both:
#   - `parcelot --count` against `clingo -n 0` (every answer set) on every
#     shared puzzle of tests/data/shared_puzzles.txt and on the layouts with
#     many solutions of bench/data/many_solutions.txt, with the encoding
#     below; both must find the same number of solutions;
#   - `parcelot --explain` on the hardest shared 10 x 10 two-star puzzle (the
#     highest grade, then the most steps, as --grade tells) against
#     `clingo -n 0` counting the solutions of the same puzzle;
#   - `parcelot --solve` on the built-in layout against `clingo --version`,
#     which loads the solver and does nothing else.
# Prints each pair's medians and the median of the ratios of neighbouring
# starts; the targets are 0.5 for --count and --solve (the goal for --count
# 0.2), 2 for the layouts with many solutions, and 1 for --explain (goal 0.5).
# Usage: clingo_bench.sh PARCELOT [RUNS]
set -euo pipefail
parcelot=$(realpath "$1")
runs=${2:-21}
here=$(dirname "${BASH_SOURCE[0]}")
puzzles=$here/../tests/data/shared_puzzles.txt
clingo=$(command -v clingo) || {
    echo "clingo_bench: clingo not found: install the Debian package gringo (scripts/dev.sh test does)" >&2
    exit 1
}

. "$here/in_turn.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The puzzle for clingo: k stars in every row, every column and every
# figure, and no two stars side by side or corner to corner. The board comes
# as facts cell(Row, Column, Figure) and the constant k.
cat >"$work/stars.lp" <<'ASP'
row(R) :- cell(R, _, _).
col(C) :- cell(_, C, _).
figure(F) :- cell(_, _, F).
k { star(R, C) : cell(R, C, _) } k :- row(R).
k { star(R, C) : cell(R, C, _) } k :- col(C).
k { star(R, C) : cell(R, C, F) } k :- figure(F).
:- star(R, C), star(R + 1, C).
:- star(R, C), star(R, C + 1).
:- star(R, C), star(R + 1, C + 1).
:- star(R, C), star(R + 1, C - 1).
ASP

# One start: microseconds from just before the start to just after the exit.
# clingo's status tells what it found (30: models, all of them), so only
# the time counts here.
start_once() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    local end=$EPOCHREALTIME
    echo $(( ${end/./} - ${start/./} ))
}

# The pairs' medians and ratio, from in_turn's lines "WHO I MICROSECONDS".
summarise() { # LABEL A B
    awk -v label="$1" -v a="$2" -v b="$3" "$median_awk"'
        { n[$1]++; us[$1, $2] = $3 }
        END {
            for (i = 1; i <= n[a]; ++i) { x[i] = us[a, i]; y[i] = us[b, i]; r[i] = us[a, i] / us[b, i] }
            printf "%s: %s median %.2f ms, %s median %.2f ms, ratio %.3f\n",
                   label, a, median(x, n[a]) / 1000, b, median(y, n[b]) / 1000, median(r, n[a])
        }'
}

echo "clingo: $("$clingo" --version | head -n 1); $runs starts of each, in turn"

# facts NAME SIDE STARS FIGURES: the board as clingo's facts in
# $work/NAME.lp (FIGURES a character a cell: 0 to 9, then a for 10 and so on).
facts() {
    awk -v n="$2" -v k="$3" -v f="$4" 'BEGIN {
            printf "#const k = %d.\n", k
            digits = "0123456789abcdefghijklmnopqrstuvwxyz"
            for (i = 0; i < n * n; ++i)
                printf "cell(%d, %d, %d).\n", int(i / n), i % n, index(digits, substr(f, i + 1, 1)) - 1
        }' >"$work/$1.lp"
}

# count_beside FILE: each layout of FILE (NAME SIDE STARS LINK FIGURES a
# line) counted by both, in turn; a line each.
count_beside() {
    while read -r name side stars link figures; do
        [[ -z $name || $name == \#* ]] && continue
        facts "$name" "$side" "$stars" "$figures"
        ours=$("$parcelot" --count "$link" | sed -n 's/^Solutions: //p') || true
        theirs=$("$clingo" -n 0 -q "$work/stars.lp" "$work/$name.lp" | sed -n 's/^Models *: *//p') || true
        if [ -z "$ours" ] || [ "$ours" != "$theirs" ]; then
            echo "clingo_bench: $name: parcelot counts '$ours' solutions, clingo '$theirs'" >&2
            exit 1
        fi
        start_count() { start_once "$parcelot" --count "$link"; }
        start_clingo() { start_once "$clingo" -n 0 -q "$work/stars.lp" "$work/$name.lp"; }
        start_count >/dev/null; start_clingo >/dev/null
        in_turn "$runs" count clingo >"$work/starts"
        summarise "$name ${side}x$side, $stars stars, $ours solution(s)" count clingo <"$work/starts"
    done <"$1"
}

count_beside "$puzzles" | tee "$work/ratios"
awk '{ r = $NF; if (NR == 1 || r > worst) worst = r; if (NR == 1 || r < best) best = r; sum += r }
     END { printf "ratio parcelot --count / clingo -n 0 over %d puzzles: worst %.3f, best %.3f, mean %.3f (target 0.5, goal 0.2)\n",
                  NR, worst, best, sum / NR }' "$work/ratios"

count_beside "$here/data/many_solutions.txt" | sed 's/$/ (target 2)/'
count_beside "$here/data/one_star_big.txt" | sed 's/$/ (target: under a second)/'

# The hardest shared 10 x 10 two-star puzzle by its grade, explained.
best="" best_key=-1
while read -r name side stars link figures; do
    [[ -z $name || $name == \#* || $side != 10 || $stars != 2 ]] && continue
    grade=$("$parcelot" --grade "$link")
    [[ $grade =~ ^grade\ ([0-9]+)\ .*,\ ([0-9]+)\ steps$ ]] || { echo "clingo_bench: $name: $grade" >&2; exit 1; }
    key=$(( BASH_REMATCH[1] * 1000 + BASH_REMATCH[2] ))
    if (( key > best_key )); then
        best_key=$key best=$name best_link=$link best_grade=$grade
        facts "$name" 10 2 "$figures"
    fi
done <"$puzzles"
theirs=$("$clingo" -n 0 -q "$work/stars.lp" "$work/$best.lp" | sed -n 's/^Models *: *//p') || true
[ "$theirs" = 1 ] || { echo "clingo_bench: $best: clingo counts '$theirs' solutions" >&2; exit 1; }
start_explain() { start_once "$parcelot" --explain "$best_link"; }
start_clingo() { start_once "$clingo" -n 0 -q "$work/stars.lp" "$work/$best.lp"; }
start_explain >/dev/null; start_clingo >/dev/null
in_turn "$runs" explain clingo >"$work/starts"
summarise "$best, $best_grade" explain clingo <"$work/starts" |
    sed 's/$/ (parcelot --explain \/ clingo -n 0, target 1, goal 0.5)/'

start_solve() { start_once "$parcelot" --solve; }
start_version() { start_once "$clingo" --version; }
start_solve >/dev/null; start_version >/dev/null
in_turn "$((runs * 5))" solve version >"$work/starts"
summarise "built-in layout" solve version <"$work/starts" |
    sed 's/$/ (parcelot --solve \/ clingo --version, target 0.5)/'
