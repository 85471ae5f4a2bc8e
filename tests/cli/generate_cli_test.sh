#!/usr/bin/env bash
# parcelot --generate without a display: a link a puzzle, each with one
# solution and the grade asked for, read back by --count and --grade; the
# same seed the same puzzles, a new seed each time without one (and the one
# reported remakes it); --count M different ones; --table a table the layout
# reader takes back; refusals and bad command lines with their reasons and
# exit status 2.
# Usage: generate_cli_test.sh PARCELOT
set -uo pipefail
parcelot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

link='https://puzz\.link/p\?starbattle/[0-9]+/[0-9]+/[0-9]+/[0-9a-v]+'

# run NAME EXPECTED-STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENT...
# The patterns are extended regular expressions for the whole output; the
# output stays in $work/out and $work/err.
source "$(dirname "${BASH_SOURCE[0]}")/run_on.sh"
run() {
    local name=$1
    shift
    run_on "$name" /dev/null "$@"
}

fail() {
    echo "FAIL $1"
    status=1
}

# check NAME LAYOUT GRADE: one solution, and the grade reasoning gives it.
check() {
    local name=$1 layout=$2 grade=$3 out
    out=$(env -u DISPLAY "$parcelot" --count "$layout")
    [ "$out" = "Solutions: 1" ] || fail "$name: $out"
    out=$(env -u DISPLAY "$parcelot" --grade "$layout")
    [[ "$out" =~ ^grade\ $grade\  ]] || fail "$name: $out"
}

for request in "6 1 1 3" "8 1 3 4" "10 2 2 5" "10 2 3 6"; do
    read -r n k g s <<<"$request"
    run "--generate $n $k --grade $g --seed $s" 0 "https://puzz\.link/p\?starbattle/$n/$n/$k/[0-9a-v]+" \
        "parcelot: seed $s, grade $g, [0-9]+ candidates?" --generate "$n" "$k" --grade "$g" --seed "$s"
    puzzle=$(cat "$work/out")
    check "$n x $n, $k stars, grade $g" "$puzzle" "$g"
    run "the same again" 0 "$(printf '%s' "$puzzle" | sed 's/[?.]/\\&/g')" ".*" \
        --seed "$s" --grade "$g" --generate "$n" "$k"
done

# Without a seed: a new one each time, reported, and it makes the same again.
run "no seed" 0 "$link" "parcelot: seed [0-9]+, grade [0-9], [0-9]+ candidates?" --generate 8 1
first=$(cat "$work/out")
seed=$(sed -n 's/^parcelot: seed \([0-9]*\),.*/\1/p' "$work/err")
run "no seed again" 0 "$link" ".*" --generate 8 1
second_seed=$(sed -n 's/^parcelot: seed \([0-9]*\),.*/\1/p' "$work/err")
[ "$seed" != "$second_seed" ] || fail "two runs without a seed both took seed $seed"
run "the seed reported" 0 "$(printf '%s' "$first" | sed 's/[?.]/\\&/g')" ".*" --generate 8 1 --seed "$seed"
check "any grade" "$first" "[1-5]"

# --count M: M different ones, one a line, from seeds S, S + 1 and on.
run "--count 5" 0 "($link
){4}$link" "(parcelot: seed [0-9]+, grade 2, [0-9]+ candidates?
){4}parcelot: seed [0-9]+, grade 2, [0-9]+ candidates?" --generate 7 1 --grade 2 --count 5 --seed 40
[ "$(sort -u "$work/out" | wc -l)" -eq 5 ] || fail "--count 5 repeats a puzzle"
second=$(sed -n 2p "$work/out")
second_seed=$(sed -n '2s/^parcelot: seed \([0-9]*\),.*/\1/p' "$work/err")
run "a puzzle of --count alone from its seed" 0 "$(printf '%s' "$second" | sed 's/[?.]/\\&/g')" ".*" \
    --generate 7 1 --grade 2 --seed "$second_seed"
# 4 x 4 has some thousands of puzzles of grade 2: asking for more ends
# with those found, and how many.
env -u DISPLAY "$parcelot" --generate 4 1 --grade 2 --count 10000 --seed 1 >"$work/out" 2>"$work/err"
rc=$?
made=$(sort -u "$work/out" | wc -l)
last=$(tail -1 "$work/err")
if [ "$rc" -eq 1 ] && [ "$made" -eq "$(wc -l <"$work/out")" ] &&
    [ "$last" = "parcelot: $made different puzzles found in 40016 tries, 10000 asked for" ]; then
    echo "ok more than there are"
else
    fail "more than there are: exit $rc, $made different, $last"
fi

# --table: the table below the link, which the layout reader takes back.
run "--table" 0 "$link
2 stars(
[ 1][0-9]( [ 1][0-9]){9}){10}" ".*" --generate 10 2 --grade 3 --seed 6 --table
tail -n +2 "$work/out" >"$work/table.txt"
check "the table" "$work/table.txt" 3
[ "$(head -1 "$work/out")" = "$(env -u DISPLAY "$parcelot" --generate 10 2 --grade 3 --seed 6 2>/dev/null)" ] ||
    fail "--table changes the link"
run "--table of two" 0 "$link
[1-6]{6}(
[1-6]{6}){5}

$link
[1-6]{6}(
[1-6]{6}){5}" ".*" --generate 6 1 --table --count 2 --seed 9

# Puzzles that cannot be written: exit status 4 with the reason, and no
# more puzzles made after the first.
if [ -w /dev/full ]; then
    env -u DISPLAY "$parcelot" --generate 6 1 --seed 1 --count 50 >/dev/full 2>"$work/err"
    rc=$?
    if [ "$rc" -eq 4 ] && grep -q '^parcelot: cannot write to standard output: ' "$work/err" &&
        ! grep -q 'seed' "$work/err"; then
        echo "ok a full disk"
    else
        fail "a full disk: exit $rc, $(cat "$work/err")"
    fi
fi

# Requests it does not make, and bad command lines.
usage='Usage: parcelot .*'
run "grade 1 with two stars" 2 "" "parcelot: grade 1 is for puzzles with 1 star: with 2 stars, tier 1 finds nothing to start from on the empty board" \
    --generate 10 2 --grade 1
run "a grade the size does not reach" 2 "" "parcelot: a 5 × 5 puzzle with 1 star reaches grade 3 at most" \
    --generate 5 1 --grade 4
run "a size not taken" 2 "" "parcelot: this puzzle is 26 × 26: Parcelot solves boards from 4 × 4 to 25 × 25" \
    --generate 26 1
run "too many stars" 2 "" "parcelot: a 6 × 6 board cannot hold 2 stars in every row and column without touching" \
    --generate 6 2
run "no grade 6" 2 "" "parcelot: there is no grade 6: grades run from 1 to 5" --generate 10 2 --grade 6
run "no stars" 2 "" "parcelot: --generate needs the side and the stars, for example --generate 10 2
$usage" --generate 10
run "a side past any number" 2 "" "parcelot: --generate needs the side and the stars, for example --generate 10 2
$usage" --generate 99999999999999999999 1
run "grade 0" 2 "" "parcelot: --grade needs a grade from 1 to 5
$usage" --generate 10 2 --grade 0
run "a seed past 64 bits" 2 "" "parcelot: --seed needs a number from 0 to 18446744073709551615
$usage" --generate 10 2 --seed 18446744073709551616
run "the largest seed" 0 "$link" ".*" --generate 6 1 --seed 18446744073709551615
run "a negative seed" 2 "" "parcelot: --seed needs a number from 0 to 18446744073709551615
$usage" --generate 10 2 --seed -1
run "--count 0" 2 "" "parcelot: --count with --generate needs a number of puzzles from 1 to 10000
$usage" --generate 10 2 --count 0
run "with a layout" 2 "" "parcelot: --generate makes its own layout: puzzle\.txt
$usage" --generate 10 2 puzzle.txt
run "with --solve" 2 "" "parcelot: --solve does not go with --generate
$usage" --solve --generate 10 2
run "twice" 2 "" "parcelot: one --generate at a time
$usage" --generate 10 2 --generate 8 1
run "--help first" 0 "Usage: parcelot .*" "" --generate 10 2 --seed 4 --table --help
run "--version first" 0 "parcelot [0-9.]+" "" --version --generate 10 2

exit $status
