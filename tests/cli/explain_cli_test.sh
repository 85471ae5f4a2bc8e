#!/usr/bin/env bash
# parcelot --explain and --grade without a display: the steps, the board and
# the grade; JSON Lines that replay to the board they end with; every shared
# puzzle solved by reasoning; the exit statuses of each end (a board the
# techniques leave stuck included), and bad command lines.
# Usage: explain_cli_test.sh PARCELOT PUZZLES_FILE
set -uo pipefail
parcelot=$1
puzzles=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

printf '111112\n111222\n122223\n145553\n445653\n446633\n' >"$work/table.txt"
printf '111111\n222222\n333333\n444444\n555555\n666666\n' >"$work/strips.txt"
printf '112233\n333333\n444444\n555555\n666666\n666666\n' >"$work/none.txt"
board=$'\\*00001\n000\\*11\n01111\\*\n0\\*4442\n3345\\*2\n33\\*522'
grade='grade 2 \(common neighbours\), 19 steps'

# run NAME STDIN EXPECTED-STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENT...
# The patterns are extended regular expressions for the whole output.
source "$(dirname "${BASH_SOURCE[0]}")/run_on.sh"
run() { run_on "$@"; }

# The JSON Lines of the last run: every line an object with the fields, the
# steps numbered from 1, their cells on the board and new, and the last
# object's stars and empty cells those the steps concluded. $1: the side,
# $2: the result wanted.
json_ok() {
    if ! python3 - "$work/out" "$1" "$2" <<'EOF'
import json, sys
path, side, want = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lines = open(path, encoding="utf-8").read().splitlines()
objects = [json.loads(line) for line in lines]
*steps, last = objects
known = {}
for number, step in enumerate(steps, 1):
    assert step["step"] == number, step
    assert set(step) == {"step", "technique", "tier", "stars", "empty", "because", "units", "text"}, step
    assert 1 <= step["tier"] <= 6 and step["text"] and step["technique"], step
    assert step["stars"] or step["empty"], step
    for key, mark in (("stars", "*"), ("empty", ".")):
        for r, c in step[key]:
            assert 0 <= r < side and 0 <= c < side and (r, c) not in known, step
            known[(r, c)] = mark
    for r, c in step["because"]:
        assert 0 <= r < side and 0 <= c < side, step
    for unit in step["units"]:
        kind, index = unit.split(" ")
        assert kind in ("row", "column", "figure") and 0 <= int(index) < side, step
assert last["result"] == want, last
assert last["steps"] == len(steps), last
assert sorted(map(tuple, last["stars"])) == sorted(k for k, v in known.items() if v == "*"), last
assert sorted(map(tuple, last["empty"])) == sorted(k for k, v in known.items() if v == "."), last
if want == "solved":
    assert isinstance(last["grade"], int) and last["text"].startswith("grade "), last
    assert len(known) == side * side, last
EOF
    then
        echo "FAIL the JSON Lines above"
        status=1
    fi
}

none=/dev/null
line='[0-9]+\. [a-z0-9 ×-]+ \(tier [1-5]\): [^'$'\n'']+'
run "built-in" $none 0 "($line"$'\n'")+$board"$'\n'"$grade" "" --explain
run "built-in, grade" $none 0 "$grade" "" --grade
run "table on standard input" "$work/table.txt" 0 "($line"$'\n'")+$board"$'\n'"$grade" "" --explain -
run "link, guess asked, none needed" $none 0 ".*"$'\n'"$grade" "" --explain --guess \
    "https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a"
run "first step" $none 0 "1\. common neighbours \(tier 2\): Every cell left to figure 4 \(row 3, columns 2 to 4; row 4, columns 2 and 4\) touches row 4, column 3, and figure 4 still needs a star: no star there\."$'\n'".*" "" --explain
run "JSON" $none 0 "(\{[^"$'\n'"]*\}"$'\n'")+\{\"result\":\"solved\",\"grade\":2,\"hardest\":\"common neighbours\",\"steps\":19,.*\}" "" --explain --json
json_ok 6 solved

# The ends: several solutions, none, and guesses.
several="Several solutions: the reasoning stops where they part"
run "several" "$work/strips.txt" 3 "No technique applies after 0 steps\. The cells known so far \(\? not known\):"$'\n'"(\?{6}"$'\n'"){6}$several\." "" --explain -
run "several, grade" "$work/strips.txt" 3 "$several\." "" --grade -
run "several, guesses" "$work/strips.txt" 3 "([0-9]+\. Guess: No technique applies: guess a star at row [0-9], column [0-9]\. It leads [^"$'\n'"]*"$'\n'"|$line"$'\n'")+([*0-5]{6}"$'\n'"){6}$several, and guesses go on to one of them\." "" --explain --guess -
run "several, guesses, JSON" "$work/strips.txt" 3 ".*" "" --explain --guess --json -
json_ok 6 "several solutions"
broken="No solution: Figure 1 has no cell left for the star it needs\."
run "no solution" $none 1 ".*"$'\n'"$broken" "" --explain "$work/none.txt"
run "no solution, grade" $none 1 "$broken" "" --grade "$work/none.txt"
run "no solution, guesses" $none 1 ".*"$'\n'"$broken" "" --explain --guess "$work/none.txt"
run "no solution, JSON" $none 1 ".*" "" --explain --json "$work/none.txt"
json_ok 6 "no solution"

# Stuck: a board with one solution that the techniques do not finish
# (tests/data/stuck-10x10-2stars.txt); one guess does.
stuck="$(dirname "$puzzles")/stuck-10x10-2stars.txt"
stuck_grade='no grade: stuck after [0-9]+ steps, tier [1-5] reached'
run "stuck" $none 5 "($line"$'\n'")+No technique applies after [0-9]+ steps\. The cells known so far \(\? not known\):"$'\n'"([?*0-9]{10}"$'\n'"){10}$stuck_grade" "" --explain "$stuck"
run "stuck, grade" $none 5 "$stuck_grade" "" --grade "$stuck"
run "stuck, JSON" $none 5 ".*" "" --explain --json "$stuck"
json_ok 10 stuck
run "stuck, guesses" $none 5 "($line"$'\n'"|[0-9]+\. Guess: No technique applies: guess a star at row [0-9], column [0-9]\. It leads [^"$'\n'"]*"$'\n'")+([*0-9]{10}"$'\n'"){10}grade 6 \((a guess|[0-9]+ guesses)\), [0-9]+ steps" "" --explain --guess "$stuck"
[ "$(grep -o '\*' "$work/out" | wc -l)" -eq 20 ] || { echo "FAIL stuck, guesses: stars on the board"; status=1; }
run "stuck, guesses, grade" $none 5 "grade 6 \((a guess|[0-9]+ guesses)\), [0-9]+ steps" "" --grade --guess "$stuck"

# Every shared puzzle, solved by reasoning alone.
while read -r name side stars link _; do
    [[ -z $name || $name == \#* ]] && continue
    run "$name, grade" $none 0 "grade [1-5] \([a-z0-9 ×-]+\), [0-9]+ steps" "" --grade "$link"
    run "$name" $none 0 "($line"$'\n'")+([*0-9a-z]{$side}"$'\n'"){$side}grade [1-5] .*" "" --explain "$link"
    [ "$(grep -o '\*' "$work/out" | wc -l)" -eq $((side * stars)) ] || { echo "FAIL $name: stars on the board"; status=1; }
    run "$name, JSON" $none 0 ".*" "" --explain --json "$link"
    json_ok "$side" solved
done <"$puzzles"

# Bad layouts and command lines.
usage='Usage: parcelot .*'
run "bad layout" $none 2 "" "parcelot: the link's borders are 3 digits short: a 6 × 6 board has 12" \
    --explain "puzz.link/p?starbattle/6/6/1/14hpfa36b"
run "missing file" $none 2 "" "parcelot: cannot open $work/nothing.txt: No such file or directory" --grade "$work/nothing.txt"
run "explain and grade" $none 2 "" "parcelot: --explain and --grade go alone"$'\n'"$usage" --explain --grade
run "explain and solve" $none 2 "" "parcelot: --solve does not go with --explain"$'\n'"$usage" --explain --solve
run "grade and count" $none 2 "" "parcelot: --count does not go with --grade"$'\n'"$usage" --count --grade
run "json alone" $none 2 "" "parcelot: --json goes with --explain"$'\n'"$usage" --json
run "json with grade" $none 2 "" "parcelot: --json goes with --explain"$'\n'"$usage" --grade --json
run "guess alone" $none 2 "" "parcelot: --guess goes with --explain or --grade"$'\n'"$usage" --guess
run "unknown option" $none 2 "" "parcelot: unknown option -style"$'\n'"$usage" --explain -style Fusion
run "two layouts" $none 2 "" "parcelot: one layout at a time"$'\n'"$usage" --explain "$work/table.txt" "$work/table.txt"
run "help first" $none 0 "Usage: parcelot .*--explain.*Exit status:.*  5  --explain or --grade.*" "" --explain --help
exit $status
