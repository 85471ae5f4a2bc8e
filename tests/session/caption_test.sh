#!/usr/bin/env bash
# The window's captions on a real X server (Xvfb), with the fonts the machine
# has (designed), or with Liberation Sans, the font the window is laid out
# for, hidden from the program by a fontconfig file of the test's own
# (stand-in): caption_test checks by screenshot that every caption shows whole.
# Usage: caption_test.sh CAPTION_TEST OUT.png designed|stand-in
set -euo pipefail
program=$1 out=$2 fonts=$3

. "$(dirname "$0")/x11_session.sh"
x11_session_start
work=$x11_work
export QT_QPA_PLATFORM=xcb XDG_CACHE_HOME=$work/cache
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
