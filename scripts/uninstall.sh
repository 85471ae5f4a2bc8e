#!/usr/bin/env bash
# Removes what `cmake --install build --prefix PREFIX` put there: the files
# on the list that install kept for PREFIX (build/install-manifests/, one
# list per destination, which later installs elsewhere and cpack leave
# alone), or those of MANIFEST; then every folder they leave empty, up to the
# prefix's own standard folders (PREFIX, bin, games, share, share/man), which
# stay, since the system and other programs use them (Debian's ~/.profile
# puts ~/.local/bin on PATH only while it exists).
#
#   uninstall.sh PREFIX [MANIFEST]
#
# PREFIX is the one given to cmake --install; DESTDIR, if set, is put in front
# of every path, as cmake --install does. PARCELOT_BUILD names the build
# folder installed from, when it is not build/. Says so, and exits 0, when the files
# are gone already; exits 1 when there is no list of an install to PREFIX.
set -euo pipefail

[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 PREFIX [MANIFEST]" >&2; exit 2; }
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
case "$1" in /*) ;; *) echo "uninstall: PREFIX must be an absolute path" >&2; exit 2 ;; esac
prefix=$1
while [ "$prefix" != / ] && [ "${prefix%/}" != "$prefix" ]; do prefix=${prefix%/}; done
dest=${DESTDIR:-}

if [ $# -eq 2 ]; then
    manifest=$2
else
    # The install's own list, named after its destination as cmake/Install.cmake
    # names it.
    key=$(printf '%s' "$dest$prefix" | sed 's:/\{2,\}:/:g; s:\(.\)/$:\1:')
    key=${key//%/%25}
    key=${key//\//%2F}
    build=${PARCELOT_BUILD:-$root/build}
    manifest=$build/install-manifests/$key.txt
    if [ ! -f "$manifest" ]; then
        # An install from before the build kept a list per prefix.
        manifest=$build/install_manifest.txt
    fi
fi
[ -f "$manifest" ] || {
    echo "uninstall: nothing to remove: this build has no list of an install to $dest$prefix" >&2
    exit 1
}

keep() { # keep DIR: a folder that stays even when empty
    case "$1" in
    "$dest$prefix" | "$dest$prefix"/bin | "$dest$prefix"/games | "$dest$prefix"/share | "$dest$prefix"/share/man) return 0 ;;
    "$dest$prefix"/*) return 1 ;;
    *) return 0 ;; # outside the prefix: never touched
    esac
}

listed=0 elsewhere=0 removed=0
folders=()
# cmake's manifest has no newline after its last line.
while IFS= read -r file || [ -n "$file" ]; do
    [ -n "$file" ] || continue
    case "$file" in
    "$prefix"/*) ;;
    *) elsewhere=$((elsewhere + 1)); continue ;;
    esac
    listed=$((listed + 1))
    file=$dest$file
    if [ -e "$file" ] || [ -L "$file" ]; then
        rm -f -- "$file"
        echo "removed $file"
        removed=$((removed + 1))
    fi
    folders+=("$(dirname -- "$file")")
done <"$manifest"

if [ $listed -eq 0 ]; then
    echo "uninstall: nothing to remove: no install to $dest$prefix is known to this build" \
         "($manifest lists $elsewhere files of another install, left alone)" >&2
    exit 1
fi
[ $elsewhere -eq 0 ] || echo "uninstall: $elsewhere files of $manifest are not under $prefix, left alone" >&2

# Deepest first, so that a folder's emptied subfolders are gone before it.
while IFS= read -r dir; do
    while ! keep "$dir" && [ -d "$dir" ] && [ -z "$(ls -A -- "$dir")" ]; do
        rmdir -- "$dir"
        echo "removed $dir/"
        removed=$((removed + 1))
        dir=$(dirname -- "$dir")
    done
done < <(printf '%s\n' "${folders[@]}" | sort -u -r)

if [ $removed -eq 0 ]; then
    echo "uninstall: nothing to remove: none of the $listed files installed under $dest$prefix is there any more"
fi
