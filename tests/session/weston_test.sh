#!/usr/bin/env bash
# Runs a command as a client of a private Wayland compositor: weston with its
# headless backend, in a folder of our own, on a socket of our own, with the
# session marked as a Wayland one and no X display to fall back to.
# Usage: weston_test.sh COMMAND [ARGS...]
#        weston_test.sh --native PARCELOT   (the program opens a native Wayland window)
# PARCELOT_WESTON_MODULES: weston modules to load as well, comma-separated
# paths (the tests' own input seat: weston_input.c). PARCELOT_WESTON_ARGS:
# further options of weston's (--use-pixman: a renderer whose pixels can be
# read back).
set -euo pipefail
command -v weston >/dev/null || { echo "weston is not installed (Debian package weston)" >&2; exit 1; }

work=$(mktemp -d)
chmod 700 "$work"
cleanup() {
    [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work
socket=wayland-parcelot
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
    --width=1280 --height=800 ${PARCELOT_WESTON_MODULES:+--modules="$PARCELOT_WESTON_MODULES"} \
    ${PARCELOT_WESTON_ARGS:-} \
    >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 200); do [ -S "$work/$socket" ] && break; sleep 0.05; done
[ -S "$work/$socket" ] || { cat "$work/weston.log" >&2; echo "weston did not start" >&2; exit 1; }

# Qt's Wayland plugin starts Mesa's EGL for every window, though widgets draw
# into shared memory; EGL's driver keeps memory in a library it unloads at
# the end, which a leak report cannot name (nor a suppression match). Under
# the leak checker the plugin is pointed at no GPU buffers at all.
[ -n "${LSAN_OPTIONS:-}" ] && export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none

export WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP

if [ "$1" = --native ]; then
    # Left to choose its platform, as on a desktop that has an X server for
    # older programs too (this one does not exist): the protocol log shows
    # the window made on the compositor.
    DISPLAY=:99999 WAYLAND_DEBUG=client "$2" >"$work/app.log" 2>&1 &
    app=$!
    made=false
    for _ in $(seq 200); do
        grep -q 'xdg_surface@[0-9]*\.get_toplevel' "$work/app.log" && { made=true; break; }
        kill -0 "$app" 2>/dev/null || break
        sleep 0.05
    done
    kill "$app" 2>/dev/null || true
    if ! $made; then
        grep -v '^\[' "$work/app.log" >&2 || true
        echo "parcelot opened no window as a Wayland client" >&2
        exit 1
    fi
    echo "a native Wayland window"
    exit 0
fi

# Qt 6.4's Wayland plugin reads the compositor's events on a thread of its
# own and now and then frees one of them twice, which libwayland stops with
# "wl_proxy_unref: Assertion `proxy->refcount > 0' failed" (mended in later
# Qt, not in Debian 12's): a run that ends so is run once more, and says so.
set +e
"$@" >"$work/run.log" 2>&1
status=$?
set -e
cat "$work/run.log"
if [ "$status" != 0 ] && grep -q "wl_proxy_unref: Assertion" "$work/run.log"; then
    echo "weston_test: Qt's Wayland plugin freed an event twice; once more" >&2
    set +e
    "$@"
    status=$?
    set -e
fi
exit "$status"
