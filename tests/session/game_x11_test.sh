#!/usr/bin/env bash
# Runs game_x11_test in a private X session with a window manager, under the
# desktop's default palette or (dark) under a dark one, qt6ct's "darker".
# Usage: game_x11_test.sh GAME_X11_TEST [light|dark] [OUT-DIR]
set -euo pipefail
test=$1 palette=${2:-light} out=${3:-}
here=$(dirname "$0")
unset QT_QPA_PLATFORMTHEME
if [ "$palette" = dark ]; then
    [ -f /usr/share/qt6ct/colors/darker.conf ] || { echo "qt6ct is not installed" >&2; exit 1; }
    config=$(mktemp -d)
    trap 'rm -rf "$config"' EXIT
    mkdir -p "$config/qt6ct"
    cat >"$config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF
    export QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME=$config
fi
suffix=
[ "$palette" = dark ] && suffix=dark
[ -n "$out" ] && mkdir -p "$out"
QT_QPA_PLATFORM=xcb bash "$here/x11_run.sh" --wm "$test" ${out:+"$out"} ${out:+$suffix}
