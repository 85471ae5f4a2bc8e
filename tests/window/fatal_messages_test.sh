#!/usr/bin/env bash
# A fatal message once the window is up takes Qt's own path: its message and
# an abort, not the start-up report that no window could be opened.
set -uo pipefail
program=$1
err=$(QT_QPA_PLATFORM=offscreen "$program" 2>&1 >/dev/null)
rc=$?
if [ "$rc" -lt 128 ] || [[ "$err" != *"a fault after start-up"* ]] || [[ "$err" == *"cannot open a window"* ]]; then
    echo "FAIL: exit $rc, stderr:"
    printf '%s\n' "$err"
    exit 1
fi
echo "ok: exit $rc: $(printf '%s\n' "$err" | grep 'a fault after start-up')"
