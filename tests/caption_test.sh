#!/usr/bin/env bash
# The window's captions on a real X server (Xvfb), with the fonts the machine
# has (designed), or with Liberation Sans, the font the window is laid out
# for, hidden from the program by a fontconfig file of the test's own
# (stand-in): caption_test checks by screenshot that every caption shows whole.
# Usage: caption_test.sh CAPTION_TEST OUT.png designed|stand-in
set -euo pipefail
program=$1 out=$2 fonts=$3

command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian package xvfb)" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work XDG_CACHE_HOME=$work/cache
unset QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR

if [ "$fonts" = stand-in ]; then
    # The machine's own configuration, less Liberation Sans.
    cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <cachedir>$work/cache/fontconfig</cachedir>
  <selectfont>
    <rejectfont>
      <pattern><patelt name="family"><string>Liberation Sans</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
CONF
    export FONTCONFIG_FILE=$work/fonts.conf
fi
"$program" "$out" "$fonts"
