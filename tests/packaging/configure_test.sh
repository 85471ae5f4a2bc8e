#!/usr/bin/env bash
# A packager's configure: the README's line for the program alone, and a
# plain configure where GoogleTest, Qt Test and Google Benchmark are missing
# (hidden from CMake), both build the program and no test or benchmark; asked
# for with ON, missing tests fail the configure.
#
#   configure_test.sh SOURCE_DIR BUILD_DIR
#
# CMAKE names the tool (default: the one on PATH). The configures go to a
# fresh folder under BUILD_DIR, removed again when the check passes.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR" >&2; exit 2; }
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
cmake=${CMAKE:-cmake}

mkdir -p "$build/configure-tests"
scratch=$(mktemp -d "$build/configure-tests/run.XXXXXX")
finish() {
    if [ $? -eq 0 ]; then rm -rf "$scratch"; else echo "scratch folder kept: $scratch" >&2; fi
}
trap finish EXIT

failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }

hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)

# program_alone DIR WHAT: DIR's build files make the program and nothing of
# the tests or benchmarks.
program_alone() {
    local targets
    targets=$("$cmake" --build "$1" --target help)
    grep -qx '\.\.\. parcelot' <<<"$targets" || fail "$2: no target parcelot"
    local stray
    stray=$(grep -E '^\.\.\. .*(_test|-bench|bench_|screen_grab|fatal_after_start)' <<<"$targets" | tr '\n' ' ' || true)
    [ -z "$stray" ] || fail "$2: builds tests or benchmarks: $stray"
    [ ! -e "$1/CTestTestfile.cmake" ] || ! grep -q add_test "$1/CTestTestfile.cmake" || fail "$2: has tests"
}

# The README's configure line for the program alone, into the scratch folder.
line=$(grep -m1 -E '^    cmake -S \. -B build .*PARCELOT_TESTS=OFF' "$src/README.md" || true)
if [ -z "$line" ]; then
    fail "README.md has no configure line for the program alone (cmake -S . -B build ... -DPARCELOT_TESTS=OFF)"
else
    read -ra args <<<"${line#    }"
    for i in "${!args[@]}"; do [ "${args[$i]}" != build ] || args[$i]=$scratch/alone; done
    echo "README: ${line#    }"
    (cd "$src" && "${args[@]}" "${hidden[@]}") >"$scratch/alone.log" 2>&1 ||
        { cat "$scratch/alone.log" >&2; fail "the README's configure line fails"; }
    [ ! -d "$scratch/alone" ] || program_alone "$scratch/alone" "the README's configure line"
fi

# A plain configure: the tests and benchmarks are left out, and it says so.
if "$cmake" -S "$src" -B "$scratch/plain" "${hidden[@]}" >"$scratch/plain.log" 2>&1; then
    program_alone "$scratch/plain" "a plain configure without the test packages"
    for what in "tests: GoogleTest (libgtest-dev), Qt Test (qt6-base-dev)" \
                "benchmarks: Google Benchmark (libbenchmark-dev)"; do
        grep -qF "Not building the $what not installed" "$scratch/plain.log" ||
            fail "a plain configure does not say: Not building the $what not installed"
    done
    grep -E '^-- Not building' "$scratch/plain.log" || true
else
    cat "$scratch/plain.log" >&2
    fail "a plain configure fails without GoogleTest, Qt Test and Google Benchmark"
fi

# Asked for, the tests need their packages.
if "$cmake" -S "$src" -B "$scratch/required" -DPARCELOT_TESTS=ON -DPARCELOT_BENCH=OFF \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$scratch/required.log" 2>&1; then
    fail "PARCELOT_TESTS=ON configures without GoogleTest"
fi
grep -q 'GTest' "$scratch/required.log" || { cat "$scratch/required.log" >&2; fail "PARCELOT_TESTS=ON without GoogleTest does not name it"; }

if [ $failures -ne 0 ]; then
    echo "configure: $failures problem(s)" >&2
    exit 1
fi
echo "configure: passed"
