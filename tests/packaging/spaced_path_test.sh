#!/usr/bin/env bash
# The presets work from a folder whose path holds spaces: a copy of the source
# tree there is configured with the sanitizer preset, and the leak probe runs
# under it, which passes only when the leak checker's options parse and its
# suppressions file is read from that path. (The full test command from such a
# folder is the real proof; this check keeps it from breaking again, at the
# cost of one configure and one small program.)
#
#   spaced_path_test.sh SOURCE_DIR BUILD_DIR
#
# CMAKE and CTEST name the tools (default: the ones on PATH). The copy stays in
# BUILD_DIR, so that the next run's build is incremental.
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR" >&2; exit 2; }
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
cmake=${CMAKE:-cmake}
ctest=${CTEST:-ctest}

copy="$build/path tests/a folder with spaces/parcelot"
mkdir -p "$copy"
# The sources only: no build folders, logs or version control.
tar -C "$src" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$copy" -xf -
cd "$copy"

run() { # run LOG CMD...: CMD's output shown only if it fails
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; echo "FAIL: $* (in $copy)" >&2; exit 1; }
}
run configure.log "$cmake" --preset asan
run build.log "$cmake" --build --preset asan --target sanitizer_leak_probe
run ctest.log "$ctest" --preset asan -R '^sanitizer_leak_probe$'
grep -q '100% tests passed, 0 tests failed out of 1$' ctest.log || { cat ctest.log >&2; echo "FAIL: the probe did not run" >&2; exit 1; }
tail -n 1 ctest.log
echo "passed in $copy"
