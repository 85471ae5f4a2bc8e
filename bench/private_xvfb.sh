# Sourced by the benchmarks: a private Xvfb on a display it picks itself, with
# a folder of its own in $work, both gone when the script exits (the tests'
# session helper, without a window manager). Sets $xvfb_display.
. "$(dirname "${BASH_SOURCE[0]}")/../tests/session/x11_session.sh"
x11_session_start
work=$x11_work
xvfb_display=$DISPLAY
