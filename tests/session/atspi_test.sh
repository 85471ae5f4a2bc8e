#!/usr/bin/env bash
# Runs the program in a real X server (Xvfb) with a private session bus and
# the accessibility bus of at-spi2-core, and checks it from a real assistive
# tool's side: atspi_client.py, through pyatspi.
# Usage: atspi_test.sh PARCELOT [--layout FILE] CHECK... (the checks
# atspi_client.py knows); with --layout, the program starts on FILE's layout.
set -euo pipefail
parcelot=$1
shift
layout=()
if [ "${1:-}" = --layout ]; then
    layout=("$2")
    shift 2
fi

launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3 # Debian's own, which has pyatspi
for tool in Xvfb dbus-daemon xdotool "$launcher" "$python"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/dev.sh installs it)" >&2; exit 1; }
done
"$python" -c 'import pyatspi' || { echo "pyatspi is missing (python3-pyatspi)" >&2; exit 1; }

. "$(dirname "$0")/x11_session.sh"
pids=()
cleanup() {
    local p
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        p=${pids[i]}
        # The launcher's own bus goes with it.
        for child in $(pgrep -P "$p" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
        kill "$p" 2>/dev/null || true
    done
    # Not a bare wait: the session's server is still up until x11_session_stop.
    wait "${pids[@]}" 2>/dev/null || true
    x11_session_stop
}
fail() { echo "$*" >&2; for f in "$work"/*.log; do echo "--- $f" >&2; cat "$f" >&2; done; exit 1; }

# Everything private: the display the server picks (see x11_session.sh on
# -noreset: at-spi-bus-launcher opens a connection of its own only to put the
# bus's address on the root window, and closes it), a bus in our folder.
x11_session_start
work=$x11_work
trap cleanup EXIT

exec 4>"$work/bus"
dbus-daemon --session --nofork --nopidfile --address="unix:dir=$work" --print-address=4 \
    >"$work/dbus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.05; done
[ -s "$work/bus" ] || fail "dbus-daemon did not start"
exec 4>&-
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus")
export XDG_RUNTIME_DIR=$work
export XDG_CONFIG_HOME=$work/config
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME WAYLAND_DISPLAY

"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
pids+=($!)

# Qt switches its bridge on when the accessibility bus says so (as a
# desktop's screen-reader setting does); this one always.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$parcelot" "${layout[@]}" >"$work/app.log" 2>&1 &
app=$!
pids+=("$app")

"$python" "$(dirname "$0")/atspi_client.py" --pid "$app" ${layout:+--layout "${layout[0]}"} "$@" ||
    fail "assistive-tool checks failed"
kill -0 "$app" 2>/dev/null || fail "parcelot exited early"
