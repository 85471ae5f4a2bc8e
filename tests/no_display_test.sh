#!/usr/bin/env bash
# Started where there is no display, the program says so in one line and
# exits with an error, without crashing.
set -uo pipefail
parcelot=$1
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
exit $status
