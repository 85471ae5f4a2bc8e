#!/usr/bin/env bash
# Sets up a Debian 12 machine for Parcelot, builds it, and then either starts
# the program (run) or runs every test (test). Safe to run again: packages
# already there are not fetched, and the build is incremental.
set -euo pipefail

usage() { echo "usage: $0 run|test" >&2; exit 2; }
[ $# -eq 1 ] || usage
mode=$1
case "$mode" in run|test) ;; *) usage ;; esac

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

say() { printf 'parcelot: %s\n' "$*"; }
fail() { printf 'parcelot: FAILED: %s\n' "$*" >&2; exit 1; }

packages=(
    build-essential cmake pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation
    qt6-wayland
)
if [ "$mode" = test ]; then
    packages+=(qt6-base-private-dev xvfb xauth desktop-file-utils appstream dpkg-dev fakeroot file librsvg2-bin)
    # The package's checks (lintian, man's own warnings) and the window icon's (xprop).
    packages+=(lintian man-db x11-utils)
    # The package's time stamp is the last commit's.
    packages+=(git)
    # A real assistive tool's side (buses, registry, client library), a dark
    # desktop palette, and a Wayland compositor.
    packages+=(dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0 xdotool procps qt6ct weston)
    # A window manager that minimises, has workspaces and closes on the
    # taskbar's request, its command-line client, and a clipboard client
    # (tests/session/x11_session.sh and the tests under it).
    packages+=(openbox wmctrl xsel)
    # The layout reader's fuzz target (clang's libFuzzer).
    packages+=(clang libclang-rt-14-dev)
    # libweston, for a weston module of the tests' own: a seat that types and
    # clicks on the headless compositor.
    packages+=(libweston-10-dev)
    # The answer-set solver clingo, which the command line's benchmark sets
    # --count, --solve and --explain beside (bench/clingo_bench.sh).
    packages+=(gringo)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || fail "not root and no sudo: install ${missing[*]} by hand"
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q ||
        fail "apt-get update (is the network or the package mirror reachable?)"
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" ||
        fail "apt-get install ${missing[*]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

build() { # build PRESET [TARGET...]: configure and build with a preset of CMakePresets.json
    local preset=$1
    shift
    say "configuring ($preset)"
    cmake --preset "$preset" >"build-$preset.configure.log" 2>&1 ||
        { cat "build-$preset.configure.log" >&2; fail "cmake configure ($preset), log above"; }
    say "building ($preset${*:+: $*})"
    cmake --build --preset "$preset" -j "$jobs" ${1:+--target "$@"} || fail "build ($preset)"
}

if [ "$mode" = run ]; then
    # The program alone: the tests and benchmarks are built by test.
    build default parcelot
    say "starting build/parcelot"
    exec ./build/parcelot
fi

# run_tests PRESET WHAT: the tests of PRESET, with a TMPDIR of their own that
# they must leave empty: each test removes what it puts there.
run_tests() {
    local preset=$1 what=$2 tmp left rc=0
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/parcelot-tests.XXXXXX")
    TMPDIR=$tmp ctest --preset "$preset" -j "$jobs" || rc=$?
    left=$(find "$tmp" -mindepth 1 -maxdepth 1 -printf '%P ')
    rm -rf "$tmp"
    [ $rc -eq 0 ] || fail "$what (see the output above)"
    [ -z "$left" ] || fail "$what left files behind in their TMPDIR: $left"
}

build default
say "running the tests"
run_tests default tests

# The same tests again with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report fails its test.
build asan
say "running the tests under the sanitizers"
run_tests asan "tests under the sanitizers"
say "all tests passed"
