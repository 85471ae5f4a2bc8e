#!/usr/bin/env bash
# `parcelot --solve` on the built-in layout from process start to exit,
# against a program that only starts and exits, linked to the same shared
# libraries, started in turn so that a slow spell of the machine falls on
# both. Prints the medians and the median of the ratios of neighbouring
# starts. No display is involved: --solve needs none.
# Usage: solve_bench.sh PARCELOT BARE_EXIT [RUNS]
set -euo pipefail
parcelot=$(realpath "$1")
bare=$(realpath "$2")
runs=${3:-200}

libs() { ldd "$1" | awk '{ print $1 }' | grep -v '^linux-vdso' | sort; }
if [ "$(libs "$parcelot")" != "$(libs "$bare")" ]; then
    echo "the floor does not load the same libraries as parcelot:" >&2
    diff <(libs "$parcelot") <(libs "$bare") >&2 || true
    exit 1
fi
echo "both load $(libs "$parcelot" | wc -l) shared libraries"
"$parcelot" --solve | tail -n 1

. "$(dirname "${BASH_SOURCE[0]}")/in_turn.sh"

# One start: microseconds from just before the start to just after the exit.
start_once() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null
    local end=$EPOCHREALTIME
    echo $(( (${end/./} - ${start/./}) ))
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY true
start_once "$bare" >/dev/null
start_once "$parcelot" --solve >/dev/null
start_bare() { start_once "$bare"; }
start_solve() { start_once "$parcelot" --solve; }
in_turn "$runs" bare solve >"$work/starts"

awk "$median_awk"'
    { n[$1]++; us[$1, $2] = $3 }
    END {
        for (who in n) {
            for (i = 1; i <= n[who]; ++i) a[i] = us[who, i]
            printf "%-6s starts: %d, start to exit: median %.2f ms\n", who, n[who], median(a, n[who]) / 1000
        }
        for (i = 1; i <= n["solve"]; ++i) a[i] = us["solve", i] / us["bare", i]
        printf "ratio parcelot --solve / bare exit (median over the pairs of starts): %.3f\n",
               median(a, n["solve"])
    }' "$work/starts"
