#!/usr/bin/env bash
# Started where there is no display, the program says so in one line and
# exits with an error, without crashing. --version and --help answer there
# all the same: they never open a window.
set -uo pipefail
parcelot=$1 version=$2
status=0

check() { # NAME, then the environment changes for env(1)
    local name=$1
    shift
    local err rc
    err=$(env "$@" "$parcelot" 2>&1 >/dev/null)
    rc=$?
    local lines
    lines=$(printf '%s\n' "$err" | grep -c .)
    if [ "$rc" -eq 0 ] || [ "$rc" -ge 128 ] || [ "$lines" -ne 1 ] || [[ "$err" != parcelot:* ]]; then
        echo "FAIL $name: exit $rc, stderr:"
        printf '%s\n' "$err"
        status=1
    else
        echo "ok $name: exit $rc: $err"
    fi
}

check "no display set" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check "display unreachable" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711

answers() { # ARGUMENT, then a pattern its output's first line must match
    local arg=$1 pattern=$2 env_args
    for env_args in "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM" "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711"; do
        local out err rc
        # shellcheck disable=SC2086 # the environment changes are words
        out=$(env $env_args "$parcelot" -style Fusion "$arg" 2>"$work/err")
        rc=$?
        err=$(cat "$work/err")
        if [ "$rc" -ne 0 ] || [ -n "$err" ] || ! [[ "$(head -n 1 <<<"$out")" =~ $pattern ]]; then
            echo "FAIL $arg ($env_args): exit $rc, stdout:"
            printf '%s\n' "$out"
            echo "stderr: $err"
            status=1
        else
            echo "ok $arg ($env_args): $(head -n 1 <<<"$out")"
        fi
    done
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
answers --version "^parcelot ${version//./\\.}\$"
answers --help '^Usage: parcelot '
exit $status
