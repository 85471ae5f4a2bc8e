# Sourced by the benchmarks: a private Xvfb on a display it picks itself, with
# a folder of its own in $work, both gone when the script exits. Sets
# $xvfb_display.
command -v Xvfb >/dev/null || { echo "needs Xvfb (Debian package xvfb)" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
# -noreset: without it the server starts afresh whenever its last client
# leaves, and a program starting just then finds no display.
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
xvfb_display=":$(head -n1 "$work/display")"
