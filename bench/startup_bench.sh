#!/usr/bin/env bash
# Start-up cost under Xvfb: from process start to the first painted window
# with the board built, and the peak memory by then, over several starts.
# Usage: startup_bench.sh PARCELOT [RUNS]
set -euo pipefail
parcelot=$(realpath "$1")
runs=${2:-20}

command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")" XDG_RUNTIME_DIR=$work PARCELOT_STARTUP_PROBE=1
unset QT_QPA_PLATFORM

# One start first, so that every measured one finds the files in the page cache.
"$parcelot" >/dev/null 2>&1 || true
for i in $(seq "$runs"); do
    start=$(date +%s%N)
    out=$("$parcelot" 2>/dev/null)
    set -- $out
    echo "$(( ($2 - start) / 1000 )) $4"
done | sort -n | awk -v runs="$runs" '
    { us[NR] = $1; kib[NR] = $2; if ($2 > peak) peak = $2 }
    END {
        printf "starts: %d\n", NR
        printf "first painted window: median %.1f ms, min %.1f ms, max %.1f ms\n",
               us[int((NR + 1) / 2)] / 1000, us[1] / 1000, us[NR] / 1000
        printf "peak memory (VmHWM) by then: %.1f MiB at most\n", peak / 1024
    }'
