#!/usr/bin/env bash
# Removes what `cmake --install build --prefix PREFIX` put there: the files
# listed in build/install_manifest.txt (or MANIFEST), then every folder they
# leave empty, up to the prefix's own standard folders (PREFIX, bin, games,
# share, share/man), which stay, since the system and other programs use them
# (Debian's ~/.profile puts ~/.local/bin on PATH only while it exists).
#
#   uninstall.sh PREFIX [MANIFEST]
#
# PREFIX is the one given to cmake --install; DESTDIR, if set, is put in front
# of every path, as cmake --install does.
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 PREFIX [MANIFEST]" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case "$1" in /*) ;; *) echo "uninstall: PREFIX must be an absolute path" >&2; exit 2 ;; esac
prefix=${1%/}
dest=${DESTDIR:-}
manifest=${2:-$root/build/install_manifest.txt}
[ -f "$manifest" ] || { echo "uninstall: no $manifest (nothing was installed from this build?)" >&2; exit 1; }

keep() { # keep DIR: a folder that stays even when empty
    case "$1" in
    "$dest$prefix" | "$dest$prefix"/bin | "$dest$prefix"/games | "$dest$prefix"/share | "$dest$prefix"/share/man) return 0 ;;
    "$dest$prefix"/*) return 1 ;;
    *) return 0 ;; # outside the prefix: never touched
    esac
}

folders=()
# The manifest's last line has no newline.
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    case "$file" in
    "$prefix"/*) ;;
    *) echo "uninstall: $file is not under $prefix, left alone" >&2; continue ;;
    esac
    file=$dest$file
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        echo "removed $file"
    fi
    folders+=("$(dirname -- "$file")")
done <"$manifest"

# Deepest first, so that a folder's emptied subfolders are gone before it.
if [ ${#folders[@]} -gt 0 ]; then
    while IFS= read -r dir; do
        while ! keep "$dir" && [ -d "$dir" ] && [ -z "$(ls -A -- "$dir")" ]; do
            rmdir -- "$dir"
            echo "removed $dir/"
            dir=$(dirname -- "$dir")
        done
    done < <(printf '%s\n' "${folders[@]}" | sort -u -r)
fi
