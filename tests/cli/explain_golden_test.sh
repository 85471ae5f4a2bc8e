#!/usr/bin/env bash
# parcelot --explain, line by line, against the explanations kept in
# tests/data/explained: two puzzles of grade 5 (every technique up to all
# placements of a group), a three-star board with several solutions, and the
# stuck board gone on with guesses. The steps, their sentences, the number of
# ways of each group and the ends must stay as they are kept.
# Usage: explain_golden_test.sh PARCELOT DATA_DIR
set -uo pipefail
parcelot=$1
data=$2
status=0

# check KEPT EXPECTED-STATUS ARGUMENT...
check() {
    local kept=$data/explained/$1 want=$2
    shift 2
    local out got
    out=$("$parcelot" "$@")
    got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL $*: status $got, not $want"
        status=1
    fi
    if ! diff -u "$kept" <(printf '%s\n' "$out") >/dev/null; then
        echo "FAIL $*: not as $kept:"
        diff -u "$kept" <(printf '%s\n' "$out") | head -n 20
        status=1
    fi
}

check shared01.txt 0 --explain \
    'https://puzz.link/p?starbattle/10/10/2/0g4hi22n1j9ln2ccgi1oq84f3ol68m6870fi'
check shared10.txt 0 --explain 'https://puzz.link/p?starbattle/9/9/2/12a955kh37khi20fe0g13toea1c07g'
check layout-14x14-3stars.txt 3 --explain "$data/layout-14x14-3stars.txt"
check stuck-10x10-2stars-guess.txt 5 --explain --guess "$data/stuck-10x10-2stars.txt"

[ "$status" = 0 ] && echo "explanations as kept"
exit "$status"
