#!/usr/bin/env bash
# Builds the layout reader's fuzz target with clang's libFuzzer (and its
# address and undefined-behaviour checks) and runs it for a bounded time from
# the seed corpus in tests/fuzz/corpus. Any crash, hang, leak or sanitizer
# report fails the test; the input that caused it is kept in OUT_DIR.
# Usage: fuzz_test.sh SOURCE_DIR OUT_DIR [SECONDS]
set -euo pipefail
src=$1 out=$2 seconds=${3:-30}
clang=${CLANGXX:-clang++}
command -v "$clang" >/dev/null || { echo "clang++ is not installed (Debian package clang)" >&2; exit 1; }

mkdir -p "$out"
"$clang" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$src/core" "$src/tests/fuzz/layout_fuzz.cpp" "$src/core/layout.cpp" "$src/core/board.cpp" -o "$out/layout_fuzz"

# New inputs the run finds go to a scratch corpus, never into the sources.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$out"
ASAN_OPTIONS=detect_leaks=1 ./layout_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=70000 -print_final_stats=1 "$work" "$src/tests/fuzz/corpus" 2>"$work/log" ||
    { tail -n 60 "$work/log" >&2; exit 1; }
grep -E '^(Done|stat::number_of_executed_units)' "$work/log" || true
