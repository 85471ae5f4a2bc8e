#!/usr/bin/env bash
# parcelot --count from process start to exit, on every shared puzzle of
# tests/data/shared_puzzles.txt, against a program that only starts and
# exits, linked to the same libraries; the two are started in turn so that
# a slow spell of the machine falls on both. Prints each puzzle's medians
# and their ratio.
# Usage: count_bench.sh PARCELOT BARE_EXIT [RUNS]
set -euo pipefail
parcelot=$(realpath "$1")
bare=$(realpath "$2")
runs=${3:-21}
puzzles="$(dirname "${BASH_SOURCE[0]}")/../tests/data/shared_puzzles.txt"

# Microseconds from start to exit of one run of the command.
once() {
    local start status=0
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || status=$?
    # --count exits 0 for exactly one solution.
    if [[ $1 == "$parcelot" && $status != 0 ]]; then
        echo "count_bench: $* exited $status" >&2
        exit 1
    fi
    echo $(( ($(date +%s%N) - start) / 1000 ))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

worst=0
while read -r name side stars link _; do
    [[ -z $name || $name == \#* ]] && continue
    once "$bare" >/dev/null; once "$parcelot" --count "$link" >/dev/null
    : >"${TMPDIR:-/tmp}/count_bench.$$.p"; : >"${TMPDIR:-/tmp}/count_bench.$$.b"
    for i in $(seq "$runs"); do
        if (( i % 2 )); then
            once "$bare" >>"${TMPDIR:-/tmp}/count_bench.$$.b"
            once "$parcelot" --count "$link" >>"${TMPDIR:-/tmp}/count_bench.$$.p"
        else
            once "$parcelot" --count "$link" >>"${TMPDIR:-/tmp}/count_bench.$$.p"
            once "$bare" >>"${TMPDIR:-/tmp}/count_bench.$$.b"
        fi
    done
    p=$(median <"${TMPDIR:-/tmp}/count_bench.$$.p")
    b=$(median <"${TMPDIR:-/tmp}/count_bench.$$.b")
    ratio=$(awk -v p="$p" -v b="$b" 'BEGIN { printf "%.2f", p / b }')
    printf '%s %sx%s, %s stars: parcelot --count median %.2f ms, bare start %.2f ms, ratio %s\n' \
        "$name" "$side" "$side" "$stars" "$(awk -v v="$p" 'BEGIN { print v / 1000 }')" \
        "$(awk -v v="$b" 'BEGIN { print v / 1000 }')" "$ratio"
    worst=$(awk -v w="$worst" -v r="$ratio" 'BEGIN { print (r > w ? r : w) }')
done <"$puzzles"
rm -f "${TMPDIR:-/tmp}/count_bench.$$.p" "${TMPDIR:-/tmp}/count_bench.$$.b"
echo "ratio parcelot --count / bare start, worst puzzle: $worst"
