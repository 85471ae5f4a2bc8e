# Sourced by tests and benchmarks: a private X session in a folder of its own.
#
#   . tests/session/x11_session.sh
#   x11_session_start [--wm] [--screen WIDTHxHEIGHT]
#
# starts Xvfb on a display it picks itself (1280x800 unless told, 24 bits) and, with --wm,
# openbox as its window manager: it minimises, has four workspaces and closes
# a window on _NET_CLOSE_WINDOW (wmctrl -c), as a desktop's taskbar asks it to.
# Exports DISPLAY and XDG_RUNTIME_DIR (the session's folder, also in
# $x11_work), and unsets what would send Qt elsewhere (QT_QPA_PLATFORM,
# WAYLAND_DISPLAY). Everything it started, and its folder, is gone when the
# script exits: sourcing sets an EXIT trap calling x11_session_stop. A script
# with cleanup of its own sets its own trap after sourcing and calls
# x11_session_stop at its end.
#
# Also: x11_session_window PID_OR_NAME [TIMEOUT_S] prints the id of the first
# mapped top-level window of that process (a number) or with that name
# prefix, once there is one.

x11_session_pids=()

x11_session_stop() {
    local i
    for ((i = ${#x11_session_pids[@]} - 1; i >= 0; i--)); do
        kill "${x11_session_pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#x11_session_pids[@]} - 1; i >= 0; i--)); do
        wait "${x11_session_pids[i]}" 2>/dev/null || true
    done
    x11_session_pids=()
    [ -n "${x11_work:-}" ] && rm -rf "$x11_work"
    x11_work=
}
trap x11_session_stop EXIT

x11_session_fail() {
    local f
    echo "x11_session: $*" >&2
    for f in "$x11_work"/*.log; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
    exit 1
}

x11_session_start() {
    local wm=false screen=1280x800
    while [ $# -gt 0 ]; do
        case "$1" in
        --wm) wm=true ;;
        --screen) screen=$2; shift ;;
        *) echo "x11_session_start: unknown option $1" >&2; exit 2 ;;
        esac
        shift
    done
    command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; exit 1; }
    if $wm; then
        local tool
        for tool in openbox wmctrl xdotool; do
            command -v "$tool" >/dev/null || { echo "needs $tool (scripts/dev.sh installs it)" >&2; exit 1; }
        done
    fi
    x11_work=$(mktemp -d)
    chmod 700 "$x11_work"
    # The server picks a free display and tells its number on fd 3.
    # -noreset: without it the server starts afresh whenever its last client
    # leaves (xprop, xwininfo, a clipboard client), and a program connecting
    # just then finds no display.
    exec 3>"$x11_work/display"
    Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp >"$x11_work/xvfb.log" 2>&1 &
    x11_session_pids+=($!)
    local _
    for _ in $(seq 200); do [ -s "$x11_work/display" ] && break; sleep 0.05; done
    exec 3>&-
    [ -s "$x11_work/display" ] || x11_session_fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$x11_work/display")"
    export XDG_RUNTIME_DIR=$x11_work
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    $wm || return 0

    # The window manager with a configuration of our own: none of the
    # machine's or the user's, and no session manager.
    mkdir -p "$x11_work/openbox"
    cat >"$x11_work/openbox/rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>4</number><firstdesk>1</firstdesk></desktops>
</openbox_config>
EOF
    openbox --sm-disable --config-file "$x11_work/openbox/rc.xml" >"$x11_work/openbox.log" 2>&1 &
    x11_session_pids+=($!)
    # Up once it announces itself on the root window.
    for _ in $(seq 200); do
        wmctrl -m >/dev/null 2>&1 && break
        sleep 0.05
    done
    wmctrl -m >/dev/null 2>&1 || x11_session_fail "openbox did not start"
}

x11_session_window() {
    local who=$1 timeout=${2:-20} id _
    for _ in $(seq $((timeout * 20))); do
        if [[ $who =~ ^[0-9]+$ ]]; then
            id=$(xdotool search --all --onlyvisible --pid "$who" 2>/dev/null | head -n1 || true)
        else
            id=$(xdotool search --onlyvisible --name "^$who" 2>/dev/null | head -n1 || true)
        fi
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}
