# Sourced by the command-line tests: run_on NAME STDIN EXPECTED-STATUS
# STDOUT-PATTERN STDERR-PATTERN ARGUMENT... runs $parcelot without a display
# on the arguments, with STDIN as its standard input, and checks its exit
# status and whole output against the extended regular expressions; the output
# stays in $work/out and $work/err. A failure is told and sets status to 1.
run_on() {
    local name=$1 input=$2 want=$3 out_pattern=$4 err_pattern=$5 rc out err
    shift 5
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$parcelot" "$@" <"$input" >"$work/out" 2>"$work/err"
    rc=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    if [ "$rc" -ne "$want" ] || ! [[ "$out" =~ ^${out_pattern}$ ]] || ! [[ "$err" =~ ^${err_pattern}$ ]]; then
        echo "FAIL $name: exit $rc (want $want)"
        echo "stdout:"; printf '%s\n' "$out" | tail -20
        echo "stderr:"; printf '%s\n' "$err"
        status=1
    else
        echo "ok $name"
    fi
}
