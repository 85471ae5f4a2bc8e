#!/usr/bin/env bash
# Runs a command in a private X session (tests/session/x11_session.sh): Xvfb, and with
# --wm openbox as its window manager. The command's status is the script's.
# Usage: x11_run.sh [--wm] COMMAND [ARGS...]
set -euo pipefail
. "$(dirname "$0")/x11_session.sh"
wm=()
[ "${1:-}" = --wm ] && { wm=(--wm); shift; }
x11_session_start "${wm[@]}"
status=0
"$@" || status=$?
[ "$status" -eq 0 ] || for f in "$x11_work"/*.log; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
exit "$status"
