#!/usr/bin/env bash
# The command line without a window: layouts in every form through --solve
# and --count, bad layouts and options with their reasons and exit status 2.
# Everything runs with no display set, and again with one that cannot be
# reached: neither form may need or connect to one.
# Usage: cli_test.sh PARCELOT
set -uo pipefail
parcelot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

link=https://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a
table=$'111112\n111222\n122223\n145553\n445653\n446633'
stars=$'*00001\n000*11\n01111*\n0*4442\n3345*2\n33*522'
summary() { echo "Solved after $1 cells tested and $2 placement trials in 0${3:-.}[0-9]{4} seconds"; }

printf '%s\n' "$table" >"$work/table.txt"
cp "$work/table.txt" "$work/my puzzle.txt"
printf '# the built-in puzzle\n\n%s\n' "$link" >"$work/link.txt"
printf '111111\n222222\n333333\n444444\n555555\n666666\n' >"$work/strips.txt"
printf '112233\n333333\n444444\n555555\n666666\n666666\n' >"$work/none.txt"
printf '111112\n111222\n12222\n145553\n445653\n446633\n' >"$work/short.txt"
printf '\x7fELF\x00\x01' >"$work/binary"
truncate -s 1G "$work/huge.txt"
head -c 65537 /dev/zero | tr '\0' '1' >"$work/over.txt"
mkdir "$work/folder"
printf '%s\n' "$table" >"$work/unreadable.txt"
chmod 000 "$work/unreadable.txt"

# run NAME STDIN-FILE EXPECTED-STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENT...
# The patterns are extended regular expressions for the whole output. With
# FIFO_WRITER set, each of the two runs has a writer of the named pipe
# $work/fifo that opens it 0.3 s after the start and writes what that bash
# script prints ($1 is $work, $2 the built-in link); it gives up after 5 s.
# OUT (when set) is where standard output goes instead of a file the test
# reads ("-" closes it).
run() {
    local name=$1 input=$2 want=$3 out_pattern=$4 err_pattern=$5
    shift 5
    local env_args failed=0
    for env_args in "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" \
                    "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711"; do
        local rc out err
        : >"$work/out"
        if [ -n "${FIFO_WRITER:-}" ]; then
            timeout 5 bash -c "sleep 0.3; { $FIFO_WRITER; } >\"\$1/fifo\"" bash "$work" "$link" &
        fi
        # shellcheck disable=SC2086 # the environment changes are words
        case ${OUT:-$work/out} in
            -) env $env_args LC_ALL="${LC:-C.UTF-8}" "$parcelot" "$@" <"$input" 2>"$work/err" >&- ;;
            *) env $env_args LC_ALL="${LC:-C.UTF-8}" "$parcelot" "$@" <"$input" 2>"$work/err" >"${OUT:-$work/out}" ;;
        esac
        rc=$?
        wait # for the pipe's writer
        out=$(cat "$work/out")
        err=$(cat "$work/err")
        if [ "$rc" -ne "$want" ] || ! [[ "$out" =~ ^${out_pattern}$ ]] || ! [[ "$err" =~ ^${err_pattern}$ ]]; then
            echo "FAIL $name ($env_args): exit $rc (want $want)"
            echo "stdout:"; printf '%s\n' "$out"
            echo "stderr:"; printf '%s\n' "$err"
            status=1 failed=1
        fi
    done
    [ "$failed" -ne 0 ] || echo "ok $name"
}

quote() { printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|/]/\\&/g'; }
fwd="$(quote "$stars")"$'\n'"$(summary 12 6)"
rev="$(quote "$stars")"$'\n'"$(summary 2112 445)"
none=/dev/null

# Every form of the built-in layout, forward and reverse.
run "built-in" $none 0 "$fwd" "" --solve
run "built-in reverse" $none 0 "$rev" "" --solve --reverse
run "table file" $none 0 "$fwd" "" --solve "$work/table.txt"
run "table file reverse, options after it" $none 0 "$rev" "" "$work/table.txt" --reverse --solve
run "link file" $none 0 "$fwd" "" --solve "$work/link.txt"
run "file: URL" $none 0 "$fwd" "" --solve "file://$work/table.txt"
run "file: URL as a desktop hands it over" $none 0 "$fwd" "" --solve "file://${work// /%20}/my%20puzzle.txt"
run "file: URL of localhost" $none 0 "$fwd" "" --solve "file://localhost${work// /%20}/my%20puzzle.txt"
run "file: URL without a host" $none 0 "$fwd" "" --solve "FILE:${work// /%20}/my%20puzzle.txt"
run "path with a space" $none 0 "$fwd" "" --solve "$work/my puzzle.txt"
run "table on standard input" "$work/table.txt" 0 "$rev" "" --solve --reverse -
run "link on standard input" "$work/link.txt" 0 "$fwd" "" --solve -
for form in "$link" "http://puzz.link/p?starbattle/6/6/1/14hpfa36bq8a" \
            "puzz.link/p?starbattle/6/6/1/14hpfa36bq8a" "http://pzv.jp/p.html?starbattle/6/6/1/14hpfa36bq8a" \
            "https://pzprxs.vercel.app/p?starbattle/6/6/1/14hpfa36bq8a"; do
    run "link $form" $none 0 "$fwd" "" --solve "$form"
    run "link $form reverse" $none 0 "$rev" "" --solve --reverse "$form"
done
LC=de_DE.UTF-8 run "the locale's separator" $none 0 "$(quote "$stars")"$'\n'"$(summary 12 6 ,)" "" --solve

# Named pipes and the shell's process substitution are read as standard
# input is: to the writer's end, also when it comes a moment later and
# writes in pieces.
mkfifo "$work/fifo"
FIFO_WRITER='cat "$1/table.txt"' \
    run "named pipe, its writer later" $none 0 "$fwd" "" --solve "$work/fifo"
FIFO_WRITER='head -3 "$1/table.txt"; sleep 0.3; tail -3 "$1/table.txt"' \
    run "named pipe written in pieces" $none 0 "Solutions: 1" "" --count "$work/fifo"
FIFO_WRITER='cat "$1/over.txt" 2>/dev/null' \
    run "named pipe over 64 KiB" $none 2 "" "parcelot: $work/fifo is over 64 KiB: no layout is that long" --count "$work/fifo"
# Read before the window would open: without a display, the layout is read
# first, and the writer is not left waiting.
FIFO_WRITER='printf "%s\n" "$2"' \
    run "named pipe, window" $none 2 "" "parcelot: no display to open a window on .*|parcelot: cannot open a window: .*" "$work/fifo"
for env_args in "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711"; do
    # shellcheck disable=SC2086 # the environment changes are words
    out=$(env $env_args "$parcelot" --solve --reverse <(sleep 0.2; cat "$work/table.txt") 2>&1)
    rc=$?
    if [ "$rc" -ne 0 ] || ! [[ "$out" =~ ^${rev}$ ]]; then
        echo "FAIL process substitution ($env_args): exit $rc"; printf '%s\n' "$out"; status=1
    fi
    out=$(env $env_args "$parcelot" --count <(cat "$work/strips.txt") 2>&1)
    rc=$?
    if [ "$rc" -ne 3 ] || [ "$out" != "Solutions: 90" ]; then
        echo "FAIL process substitution, written at once ($env_args): exit $rc"; printf '%s\n' "$out"; status=1
    fi
done
[ "$status" -ne 0 ] || echo "ok process substitution"

# Solutions.
run "no solution" $none 1 "No solution found" "" --solve "$work/none.txt"
run "count one" $none 0 "Solutions: 1" "" --count
run "count one, link" $none 0 "Solutions: 1" "" --count "$link"
run "count none" $none 1 "Solutions: 0" "" --count "$work/none.txt"
run "count many" "$work/strips.txt" 3 "Solutions: 90" "" --count -

# Bad layouts and bad command lines.
usage='Usage: parcelot .*'
run "short line" $none 2 "" "parcelot: .*short.txt: line 3 has 5 figure numbers, 6 expected" --solve "$work/short.txt"
run "short line, window" $none 2 "" "parcelot: .*short.txt: line 3 has 5 figure numbers, 6 expected" "$work/short.txt"
run "bad link" $none 2 "" "parcelot: the link's borders are 3 digits short: a 6 × 6 board has 12" \
    --count "puzz.link/p?starbattle/6/6/1/14hpfa36b"
run "other size" $none 2 "" "parcelot: this puzzle is 26 × 26: Parcelot solves boards from 4 × 4 to 25 × 25" \
    "puzz.link/p?starbattle/26/26/1/0"
run "too many stars on 15 x 15" $none 2 "" "parcelot: a 15 × 15 board cannot hold 4 stars in every row and column without touching" \
    --count "puzz.link/p?starbattle/15/15/4/0"
run "two stars on 6 x 6" $none 2 "" "parcelot: a 6 × 6 board cannot hold 2 stars in every row and column without touching" \
    --count "puzz.link/p?starbattle/6/6/2/14hpfa36bq8a"
run "not square" $none 2 "" "parcelot: the puzzle is 10 wide and 9 high: boards are square" \
    --solve "puzz.link/p?starbattle/10/9/2/0"
run "not a link" $none 2 "" "parcelot: not a star-battle link: it is a link to \"slither\"" \
    --solve "https://puzz.link/p?slither/6/6/abc"
run "missing file" $none 2 "" "parcelot: cannot open $work/nothing.txt: No such file or directory" --solve "$work/nothing.txt"
run "folder" $none 2 "" "parcelot: $work/folder is a folder, not a layout file" --solve "$work/folder"
run "binary" $none 2 "" "parcelot: $work/binary is not a text file" --solve "$work/binary"
run "huge file" $none 2 "" "parcelot: $work/huge.txt is over 64 KiB: no layout is that long" --solve "$work/huge.txt"
run "over 64 KiB on standard input" "$work/over.txt" 2 "" "parcelot: standard input is over 64 KiB: no layout is that long" --count -
run "empty standard input" $none 2 "" "parcelot: standard input: there is no layout: neither a table of figure numbers nor a link" --solve -
run "device" $none 2 "" "parcelot: /dev/null is not a regular file" --solve /dev/null
if [ "$(id -u)" -ne 0 ]; then
    run "unreadable" $none 2 "" "parcelot: cannot open $work/unreadable.txt: Permission denied" --solve "$work/unreadable.txt"
fi
run "unknown option" $none 2 "" "parcelot: unknown option --solv"$'\n'"$usage" --solv
run "unknown short option" $none 2 "" "parcelot: unknown option -x"$'\n'"$usage" -x
run "two layouts" $none 2 "" "parcelot: one layout at a time"$'\n'"$usage" --solve "$link" "$link"
run "solve and count" $none 2 "" "parcelot: --solve and --count go alone"$'\n'"$usage" --solve --count
run "reverse alone" $none 2 "" "parcelot: --reverse goes with --solve"$'\n'"$usage" --reverse
run "-h" $none 0 "Usage: parcelot .*Exit status:.*  4  the answer could not be written .*" "" -h

# An answer that cannot be written, to a full disk or a closed standard
# output, has a status of its own, whatever the answer, and the reason.
full="parcelot: cannot write to standard output: No space left on device"
closed="parcelot: cannot write to standard output: Bad file descriptor"
for args in "--count" "--solve" "--solve --reverse $work/table.txt" "--count $work/none.txt" \
            "--solve $work/none.txt" "--count $work/strips.txt" "--help" "--version"; do
    # shellcheck disable=SC2086 # the arguments are words
    OUT=/dev/full run "$args to a full disk" $none 4 "" "$full" $args
    # shellcheck disable=SC2086
    OUT=- run "$args to a closed standard output" $none 4 "" "$closed" $args
done
run "file: URL of another host" $none 2 "" "parcelot: file://example.org$(quote "$work")/table.txt names a file on the host \"example.org\", not on this computer" \
    --solve "file://example.org$work/table.txt"

# Qt's options go with the window alone: without one they are unknown, and
# the layout after one is not taken for its value unseen.
qt_option() { # NAME MODE OPTION ARGUMENT...
    local name=$1 mode=$2 option=$3
    shift 3
    run "$name" $none 2 "" "parcelot: unknown option $option: Qt's options go with the window, and $mode opens none"$'\n'"$usage" "$@"
}
qt_option "--count -style FILE" --count -style --count -style "$work/table.txt"
qt_option "-style FILE --count" --count -style -style "$work/table.txt" --count
qt_option "--solve -platform=offscreen" --solve -platform --solve -platform=offscreen -style=Fusion
qt_option "Qt's -reverse" --solve -reverse --solve -reverse
qt_option "two dashes" --count --style --count --style Fusion
# With the window they are Qt's: the layout after them is read.
run "Qt's options with the window" $none 2 "" "parcelot: .*short.txt: line 3 has 5 figure numbers, 6 expected" \
    -style Fusion -reverse "$work/short.txt"

# None of the answers without a window loads Qt's libraries: the dynamic
# loader names every library it loads.
loads_no_qt() { # NAME ARGUMENT...
    local name=$1
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LD_DEBUG=libs "$parcelot" "$@" </dev/null >/dev/null 2>"$work/libs"
    if ! grep -q 'calling init: .*libc\.so' "$work/libs"; then
        echo "FAIL $name: the loader did not report its libraries:"; head -n 20 "$work/libs"
        status=1
    elif grep -q 'libQt6' "$work/libs"; then
        echo "FAIL $name loads Qt:"; grep 'libQt6' "$work/libs" | head -n 5
        status=1
    else
        echo "ok $name loads no Qt library"
    fi
}
loads_no_qt "--version" --version
loads_no_qt "--help" --help
loads_no_qt "--solve" --solve
loads_no_qt "--count" --count "$link"
loads_no_qt "a refused layout" "$work/short.txt"
loads_no_qt "a refused option" --count -style Fusion
loads_no_qt "no display" -style Fusion

# A --solve that runs for ages (a shared 25 x 25 six-star puzzle), stopped by
# a signal a moment after it starts: it ends as the signal ends a program,
# with one line on standard error that says how far it got. (env resets the
# signal that a script's background job starts with ignored.)
big=$(awk '$1 == "shared17" { print $4 }' "$(dirname "${BASH_SOURCE[0]}")/../data/shared_puzzles.txt")
for sig in INT TERM; do
    env -u DISPLAY -u WAYLAND_DISPLAY --default-signal="$sig" "$parcelot" --solve "$big" \
        >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 0.3
    kill -s "$sig" "$pid"
    # Gone within seconds at the most (the benchmark measures how soon).
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL SIG$sig: --solve still running 5 s after the signal"
        kill -KILL "$pid"
        status=1
    fi
    wait "$pid"
    rc=$?
    want=$((128 + $(kill -l "$sig")))
    err=$(cat "$work/err")
    line="^parcelot: stopped by SIG$sig after [0-9]+ cells tested and [0-9]+ placement trials, [0-9]+ of 150 stars on the board$"
    if [ "$rc" -ne "$want" ] || [ -s "$work/out" ] || ! [[ "$err" =~ $line ]]; then
        echo "FAIL SIG$sig: exit $rc (want $want)"
        echo "stdout:"; cat "$work/out"
        echo "stderr:"; printf '%s\n' "$err"
        status=1
    else
        echo "ok SIG$sig stops --solve: $err"
    fi
done
exit $status
