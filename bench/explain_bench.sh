#!/usr/bin/env bash
# parcelot --explain from process start to exit, on the hardest shared 10 x 10
# two-star puzzle of tests/data/shared_puzzles.txt (the highest grade, then
# the most steps, as --grade tells), beside clingo counting the solutions of
# the same puzzle with the small answer-set encoding below, the two started in
# turn so that a slow spell of the machine falls on both. Prints the medians
# and the median of the ratios of neighbouring starts: the target is 1, the
# goal 0.5. clingo is Debian's gringo package.
# Usage: explain_bench.sh PARCELOT [RUNS]
set -euo pipefail
parcelot=$(realpath "$1")
runs=${2:-41}
puzzles="$(dirname "${BASH_SOURCE[0]}")/../tests/data/shared_puzzles.txt"
command -v clingo >/dev/null || { echo "explain_bench: clingo not found (Debian package gringo)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# --explain needs no display.
unset DISPLAY WAYLAND_DISPLAY

# The hardest 10 x 10 two-star puzzle by its grade.
best="" best_key=-1
while read -r name side stars link figures; do
    [[ -z $name || $name == \#* || $side != 10 || $stars != 2 ]] && continue
    grade=$("$parcelot" --grade "$link")
    [[ $grade =~ ^grade\ ([0-9]+)\ .*,\ ([0-9]+)\ steps$ ]] || { echo "explain_bench: $name: $grade" >&2; exit 1; }
    key=$(( BASH_REMATCH[1] * 1000 + BASH_REMATCH[2] ))
    if (( key > best_key )); then
        best_key=$key best=$name best_link=$link best_figures=$figures best_grade=$grade
    fi
done <"$puzzles"
echo "$best: $best_grade"

# The puzzle for clingo: k stars in every row, column and figure, none
# touching another, every solution counted.
cat >"$work/puzzle.lp" <<'EOF'
{ star(R, C) : cell(R, C, _) }.
:- line(R), #count { C : star(R, C) } != k.
:- line(C), #count { R : star(R, C) } != k.
:- line(F), #count { R, C : star(R, C), cell(R, C, F) } != k.
:- star(R, C), star(R, C + 1).
:- star(R, C), star(R + 1, C + D), D = -1..1.
EOF
{
    echo "#const k = 2."
    echo "line(0..9)."
    for i in $(seq 0 99); do
        echo "cell($((i / 10)), $((i % 10)), ${best_figures:i:1})."
    done
} >"$work/facts.lp"
counted=$(clingo --models=0 --quiet=2 "$work/puzzle.lp" "$work/facts.lp" || true)
grep -q '^Models *: 1$' <<<"$counted" || { echo "explain_bench: clingo does not count one solution" >&2; exit 1; }
"$parcelot" --explain "$best_link" >/dev/null

. "$(dirname "${BASH_SOURCE[0]}")/in_turn.sh"

# One start: microseconds from just before the start to just after the exit.
start_once() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null || true # clingo's exit status says "satisfiable" (10 or 30); both were checked above
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}
start_clingo() { start_once clingo --models=0 --quiet=2 "$work/puzzle.lp" "$work/facts.lp"; }
start_explain() { start_once "$parcelot" --explain "$best_link"; }
start_clingo >/dev/null
start_explain >/dev/null
in_turn "$runs" clingo explain >"$work/starts"

awk "$median_awk"'
    { n[$1]++; us[$1, $2] = $3 }
    END {
        for (who in n) {
            for (i = 1; i <= n[who]; ++i) a[i] = us[who, i]
            printf "%-8s starts: %d, start to exit: median %.2f ms\n", who, n[who], median(a, n[who]) / 1000
        }
        for (i = 1; i <= n["explain"]; ++i) a[i] = us["explain", i] / us["clingo", i]
        printf "ratio parcelot --explain / clingo count (median over the pairs of starts): %.3f (target 1, goal 0.5)\n",
               median(a, n["explain"])
    }' "$work/starts"
