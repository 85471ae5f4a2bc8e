#!/usr/bin/env bash
# Checks of what `cmake --install` and `cpack -G DEB` put on a machine: the
# desktop entry, the AppStream metainfo, the icons, and where each file lands.
#
#   install_test.sh CHECK SOURCE_DIR BUILD_DIR
#
# CHECK is one of: desktop-entry, metainfo, icons, cmake-install, deb.
# CMAKE and CPACK name the tools to use (default: the ones on PATH).
# Everything is written to a fresh folder under BUILD_DIR/install-tests, removed
# again when the check passes and kept (and named) when it fails.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 CHECK SOURCE_DIR BUILD_DIR" >&2; exit 2; }
check=$1
src=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

app_id=org.parcelot.Parcelot
desktop_src=$src/data/$app_id.desktop
metainfo_src=$src/data/$app_id.metainfo.xml
icons_src=$src/data/icons

failures=0
fail() { printf 'FAIL: %s\n' "$*" >&2; failures=$((failures + 1)); }
die() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
need() { # need TOOL PACKAGE
    command -v "$1" >/dev/null ||
        die "$1 not found: install the Debian package $2 (scripts/dev.sh test does)"
}

mkdir -p "$build/install-tests"
scratch=$(mktemp -d "$build/install-tests/$check.XXXXXX")

# `cmake --install` and cpack both rewrite BUILD_DIR/install_manifest.txt, the
# list a user may keep from a real install to uninstall it. The checks that run
# them call keep_manifest first, and it is put back as it was when they end.
# (CTest runs those checks one at a time.)
# Every install also keeps a list of its own under BUILD_DIR/install-manifests,
# named after its destination (see cmake/Install.cmake); those of the checks'
# installs, all under the scratch folder, go with it.
manifest=$build/install_manifest.txt
manifest_key() { # manifest_key DESTINATION: the name of its list
    local key=$1
    key=${key//%/%25}
    echo "${key//\//%2F}"
}
saved_manifest=
keep_manifest() {
    saved_manifest=$scratch/install_manifest.saved
    if [ -e "$manifest" ]; then
        cp -p "$manifest" "$saved_manifest"
    fi
}
finish() {
    local rc=$?
    if [ -n "$saved_manifest" ]; then
        if [ -e "$saved_manifest" ]; then
            cp -p "$saved_manifest" "$manifest"
        else
            rm -f "$manifest"
        fi
    fi
    rm -f "$build/install-manifests/$(manifest_key "$scratch")"*.txt
    if [ $rc -eq 0 ]; then
        rm -rf "$scratch"
    else
        echo "scratch folder kept: $scratch" >&2
    fi
}
trap finish EXIT

# run LOG CMD...: runs CMD with its output in LOG, shown only if it fails.
run() {
    local log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log" >&2; die "command failed: $*"; }
}

desktop_key() { # desktop_key FILE KEY: the value of KEY in [Desktop Entry]
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1" | head -n 1
}

# The PNG sizes committed under data/icons, as "48x48" and so on.
icon_sizes() {
    local d
    for d in "$icons_src"/*x*/; do
        d=${d%/}
        echo "${d##*/}"
    done
}

# check_hardening PROGRAM NAME: built as Debian hardens its packages, and
# with no run path (it links system libraries only). The window's library
# is checked the same way.
check_hardening() {
    local bin=$1 name=$2 dynamic
    dynamic=$(readelf -d "$bin")
    ! grep -qE 'R(UN)?PATH' <<<"$dynamic" || fail "$name has a run path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
    grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$name is not bound at start-up (-z now)"
    readelf -lW "$bin" | grep -q GNU_RELRO || fail "$name has no read-only relocations (-z relro)"
    readelf -hW "$bin" | grep -q 'Type: *DYN' || fail "$name is not position-independent"
    local symbols
    symbols=$(readelf --dyn-syms -W "$bin")
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
    grep -qE '__[a-z]+_chk\b' <<<"$symbols" || fail "$name calls no fortified function (_FORTIFY_SOURCE)"
}

# check_tree ROOT PREFIX PROGRAM_DIR: the files of an installation under
# ROOT/PREFIX are the ones in data/, where a desktop looks for them, and agree
# with each other; the program is in PROGRAM_DIR (bin, or games for /usr);
# ROOT holds nothing but that installation.
check_tree() {
    local root=$1 prefix=$2 program_dir=$3
    local base=$root$prefix share=$root$prefix/share
    local desktop=$share/applications/$app_id.desktop
    local metainfo=$share/metainfo/$app_id.metainfo.xml

    echo "checking the installation in $base"
    local bin=$base/$program_dir/parcelot
    if [ ! -x "$bin" ]; then
        fail "no executable $program_dir/parcelot"
    else
        file -b "$bin" | grep -q '^ELF .* executable' || fail "$program_dir/parcelot is not an ELF executable: $(file -b "$bin")"
        check_hardening "$bin" "$program_dir/parcelot"
        # The answers without a window load no Qt: the program links none.
        ! readelf -d "$bin" | grep -q 'NEEDED.*libQt6' || fail "$program_dir/parcelot links Qt: $(readelf -d "$bin" | grep 'NEEDED.*libQt6' | tr -s ' ')"
    fi
    # The window's library, where the program looks for it (app/WindowEntry.h),
    # with a library's mode, not a program's.
    local library=lib/parcelot/parcelot-window.so
    [ "$program_dir" != games ] || library=lib/games/parcelot/parcelot-window.so
    local window=$base/$library
    if [ ! -f "$window" ]; then
        fail "no $library"
    else
        file -b "$window" | grep -q '^ELF .* shared object' || fail "$library is not an ELF shared object: $(file -b "$window")"
        [ "$(stat -c %a "$window")" = 644 ] || fail "$library has mode $(stat -c %a "$window"), not 644"
        check_hardening "$window" "$library"
        readelf -d "$window" | grep -q 'NEEDED.*libQt6Widgets' || fail "$library does not link Qt's widgets"
    fi
    # The installed program finds its window's library: Qt starts, and it is
    # Qt that finds no platform of that name.
    if [ -x "$bin" ]; then
        local out
        out=$(QT_QPA_PLATFORM=none-such "$bin" 2>&1 >/dev/null) || true
        [[ "$out" == "parcelot: cannot open a window: "*'"none-such"'* ]] ||
            fail "$program_dir/parcelot does not start Qt from its window's library: $out"
    fi

    # The manual page reads without a warning from man, and the licence is there.
    local page=$share/man/man6/parcelot.6.gz
    if [ ! -f "$page" ]; then
        fail "no manual page share/man/man6/parcelot.6.gz"
    else
        local warnings
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man warns about parcelot.6: $warnings"
        zcat "$page" | grep -q '^\.TH PARCELOT 6 ' || fail "parcelot.6 is not a page of section 6"
    fi
    local copyright=$share/doc/parcelot/copyright
    [ -f "$copyright" ] || fail "no share/doc/parcelot/copyright"
    [ ! -f "$copyright" ] || grep -qx 'License: Expat' "$copyright" || fail "share/doc/parcelot/copyright names no Expat (MIT) licence"

    local f
    for f in "$desktop" "$metainfo"; do
        [ -f "$f" ] || fail "missing ${f#"$base"/}"
    done
    [ ! -f "$desktop" ] || cmp -s "$desktop" "$desktop_src" || fail "${desktop#"$base"/} differs from data/"
    [ ! -f "$metainfo" ] || cmp -s "$metainfo" "$metainfo_src" || fail "${metainfo#"$base"/} differs from data/"

    # Exec and Icon must name what was installed beside the entry.
    if [ -f "$desktop" ]; then
        local exec icon
        exec=$(desktop_key "$desktop" Exec)
        exec=${exec%% *}
        [ -x "$base/$program_dir/$exec" ] || fail "the desktop entry runs '$exec', which is not in $program_dir/"
        icon=$(desktop_key "$desktop" Icon)
        [ "$icon" = "$app_id" ] || fail "the desktop entry's Icon is '$icon', not the application's id $app_id"
        local svg=$share/icons/hicolor/scalable/apps/$icon.svg
        if [ -f "$svg" ]; then
            cmp -s "$svg" "$icons_src/$app_id.svg" || fail "${svg#"$base"/} differs from data/icons/$app_id.svg"
        else
            fail "no scalable icon '$icon' at share/icons/hicolor/scalable/apps/$icon.svg"
        fi
        local size png
        for size in $(icon_sizes); do
            png=$share/icons/hicolor/$size/apps/$icon.png
            if [ -f "$png" ]; then
                cmp -s "$png" "$icons_src/$size/$app_id.png" || fail "${png#"$base"/} differs from data/icons/$size/"
            else
                fail "no $size icon '$icon' at share/icons/hicolor/$size/apps/$icon.png"
            fi
        done
    fi

    # Software centres find the entry through the metainfo's launchable.
    if [ -f "$metainfo" ]; then
        local launchable
        launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
        [ -f "$share/applications/$launchable" ] ||
            fail "the metainfo launches '$launchable', which is not in share/applications/"
    fi

    # Only the program, its window's library and its data: no other library,
    # no headers or test programs.
    local stray
    stray=$(find "$root" -type f ! -path "$base/$program_dir/*" ! -path "$share/*" ! -path "$window" -printf '%P ')
    [ -z "$stray" ] || fail "files outside $program_dir/, $library and share/: $stray"
    stray=$(find "$base/$program_dir" -mindepth 1 ! -name parcelot -printf '%P ')
    [ -z "$stray" ] || fail "files in $program_dir/ besides parcelot: $stray"
}

case "$check" in
desktop-entry)
    need desktop-file-validate desktop-file-utils
    # It passes warnings with exit 0: any word from it is a finding.
    out=$(desktop-file-validate "$desktop_src" 2>&1) || fail "desktop-file-validate rejects data/$app_id.desktop"
    [ -z "$out" ] || fail "desktop-file-validate on data/$app_id.desktop: $out"
    ;;

metainfo)
    need appstreamcli appstream
    out=$(appstreamcli validate --no-net "$metainfo_src" 2>&1) || fail "appstreamcli rejects data/$app_id.metainfo.xml"
    printf '%s\n' "$out"
    # Warnings (W:) and errors (E:) fail; pedantic (P:) and info (I:) notes do not.
    ! grep -qE '^[WE]:' <<<"$out" || fail "appstreamcli finds fault with data/$app_id.metainfo.xml"
    ;;

icons)
    # The committed PNGs are the SVG as scripts/make-icons.sh renders it now.
    need rsvg-convert librsvg2-bin
    need file file
    run "$scratch/render.log" bash "$src/scripts/make-icons.sh" "$scratch/icons"
    [ -n "$(icon_sizes)" ] || fail "no PNG icons under data/icons"
    for size in 48x48 256x256; do
        [ -f "$icons_src/$size/$app_id.png" ] || fail "no $size icon under data/icons"
    done
    for png in "$icons_src"/*x*/$app_id.png "$scratch"/icons/*x*/$app_id.png; do
        size=${png%/$app_id.png}
        size=${size##*/}
        file -b "$png" | grep -q "^PNG image data, ${size/x/ x }," ||
            fail "${png#"$scratch"/} is not a $size PNG: $(file -b "$png")"
    done
    for png in "$scratch"/icons/*x*/$app_id.png; do
        size=${png%/$app_id.png}
        size=${size##*/}
        [ -f "$icons_src/$size/$app_id.png" ] || { fail "data/icons/$size/$app_id.png is missing"; continue; }
        cmp -s "$png" "$icons_src/$size/$app_id.png" ||
            fail "data/icons/$size/$app_id.png is not the current SVG: run scripts/make-icons.sh and commit"
    done
    ;;

cmake-install)
    # A package-style install to /usr and a user's own to ~/.local, both staged
    # with DESTDIR: a rule that ignores the prefix then lands in the scratch
    # folder too, where the checks find it out of place.
    # Debian's games live in /usr/games; a user's own install goes to bin/.
    need file file
    need man man-db
    keep_manifest
    for prefix_and_dir in /usr:games /home/someone/.local:bin /usr/local:bin; do
        prefix=${prefix_and_dir%:*}
        destdir=$scratch/root${prefix//\//-}
        echo "cmake --install --prefix $prefix with DESTDIR=$destdir"
        run "$scratch/install.log" env DESTDIR="$destdir" "$cmake" --install "$build" --prefix "$prefix"
        check_tree "$destdir" "$prefix" "${prefix_and_dir#*:}"
        # Uninstalling leaves no file and no empty folder but the prefix's
        # standard ones, and never touches another program's file.
        mkdir -p "$destdir$prefix/share/applications" "$destdir$prefix/share/icons/hicolor/48x48/apps"
        touch "$destdir$prefix/share/applications/other.desktop" "$destdir$prefix/share/icons/hicolor/48x48/apps/other.png"
        run "$scratch/uninstall.log" env DESTDIR="$destdir" PARCELOT_BUILD="$build" bash "$src/scripts/uninstall.sh" "$prefix"
        left=$(cd "$destdir$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
        expected="./${prefix_and_dir#*:} ./share ./share/applications ./share/applications/other.desktop ./share/icons"
        expected+=" ./share/icons/hicolor ./share/icons/hicolor/48x48 ./share/icons/hicolor/48x48/apps"
        expected+=" ./share/icons/hicolor/48x48/apps/other.png ./share/man "
        [ "$left" = "$expected" ] || fail "after uninstall.sh $prefix: left '$left', expected '$expected'"
    done
    ;;

deb)
    need dpkg-deb dpkg
    need dpkg-shlibdeps dpkg-dev
    need file file
    need man man-db
    need lintian lintian
    keep_manifest
    # The README's order: an install to a prefix of one's own first; the
    # package built after it must not keep it from being uninstalled (below).
    home_prefix=/home/someone/.local
    home=$scratch/home
    run "$scratch/home-install.log" env DESTDIR="$home" "$cmake" --install "$build" --prefix "$home_prefix"
    # The builder is the package's maintainer; without a name and address
    # cpack stops and says how to give them.
    echo "building the package with cpack, no maintainer given"
    if (cd "$scratch" && env -u DEBFULLNAME -u DEBEMAIL -u NAME -u EMAIL \
            "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/none" >"$scratch/none.log" 2>&1); then
        fail "cpack built a package without a maintainer"
    fi
    grep -q "DEBEMAIL=" "$scratch/none.log" || { cat "$scratch/none.log" >&2; fail "cpack did not say how to name the maintainer"; }
    echo "building the package with cpack"
    # .invalid: a domain that can never exist (RFC 2606), for a test's package.
    maintainer="Parcelot package test <package-test@parcelot.invalid>"
    build_package() { # build_package OUT UMASK: the package built into OUT
        (umask "$2" && cd "$scratch" && run "$scratch/cpack.log" env -u SOURCE_DATE_EPOCH DEBFULLNAME="${maintainer% <*}" \
            DEBEMAIL="package-test@parcelot.invalid" "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$1")
    }
    # Built with a umask that keeps new folders to their owner, which the
    # package's folders must not take on (lintian checks their modes).
    build_package "$scratch/out" 077
    debs=("$scratch"/out/parcelot_*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        die "expected one parcelot_*.deb from cpack, found: ${debs[*]##*/}"
    fi
    deb=${debs[0]}
    echo "package ${deb##*/}"

    [ "$(dpkg-deb -f "$deb" Package)" = parcelot ] || fail "package name is not parcelot"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "Maintainer is not the builder: $(dpkg-deb -f "$deb" Maintainer)"
    # The Wayland plugin, and the fonts the window is laid out for.
    recommends=$(dpkg-deb -f "$deb" Recommends)
    [ "$recommends" = "qt6-wayland, fonts-liberation, fonts-dejavu-core" ] ||
        fail "Recommends is not qt6-wayland and the fonts of the window: $recommends"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    names=$(echo "$depends" | tr ',|' '\n' | sed 's/(.*//; s/[[:space:]]//g')
    for lib in 'libqt6core6' 'libqt6gui6' 'libqt6widgets6' 'libc6'; do
        # Later Debian releases rename some of these with a suffix (t64).
        echo "$names" | grep -qE "^$lib" || fail "Depends lacks $lib (did dpkg-shlibdeps run?)"
    done

    dpkg-deb -x "$deb" "$scratch/root"
    check_tree "$scratch/root" /usr games
    changelog=$scratch/root/usr/share/doc/parcelot/changelog.gz
    if [ -f "$changelog" ]; then
        zcat "$changelog" | head -n 1 | grep -qF "parcelot ($(dpkg-deb -f "$deb" Version))" ||
            fail "the changelog's first entry is not this version"
        zcat "$changelog" | grep -qF -- " -- $maintainer  " || fail "the changelog is not signed by the maintainer"
    else
        fail "no share/doc/parcelot/changelog.gz"
    fi

    # Debian's own checks of a package, with their default profile: errors
    # (E:) and warnings (W:) fail, information (I:) and notes do not.
    # Its temporary files in a folder of the check's own.
    mkdir -p "$scratch/tmp"
    if TMPDIR=$scratch/tmp lintian --allow-root --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
        cat "$scratch/lintian.log"
    else
        cat "$scratch/lintian.log" >&2
        fail "lintian finds errors or warnings in the package (or did not run)"
    fi

    # Reproducible: every file, folder and archive member is stamped with the
    # last commit's time, and a second package of the same build, seconds
    # later and under the usual umask, has the same bytes.
    if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
        stamp=$(TZ=UTC date -d "@$(git -C "$src" log -1 --format=%ct)" '+%Y-%m-%d %H:%M:%S')
        others=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | grep -vF " $stamp ./" || true)
        [ -z "$others" ] || fail "files not stamped with the last commit's time ($stamp): $others"
        members=$(TZ=UTC ar tv "$deb" | grep -vF " $(TZ=UTC date -d "$stamp" '+%b %e %H:%M %Y') " || true)
        [ -z "$members" ] || fail "package members not stamped with the last commit's time ($stamp): $members"
    fi
    build_package "$scratch/again" 022
    if ! cmp "$deb" "$scratch/again/${deb##*/}"; then
        fail "two packages of the same build differ"
    fi

    # The install made before the package comes off again, whole.
    PARCELOT_BUILD="$build" DESTDIR="$home" bash "$src/scripts/uninstall.sh" "$home_prefix" >"$scratch/uninstall.log" 2>&1 ||
        { cat "$scratch/uninstall.log" >&2; fail "uninstall.sh $home_prefix failed after cpack"; }
    ! grep -q 'left alone' "$scratch/uninstall.log" || { cat "$scratch/uninstall.log" >&2; fail "uninstall.sh took cpack's list"; }
    left=$(cd "$home$home_prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$left" = "./bin ./share ./share/man " ] || fail "after cpack and uninstall.sh $home_prefix: left '$left'"
    # Run again, it says there is nothing to remove; a prefix never
    # installed to has no list.
    out=$(PARCELOT_BUILD="$build" DESTDIR="$home" bash "$src/scripts/uninstall.sh" "$home_prefix" 2>&1) ||
        fail "uninstall.sh again: $out"
    grep -q 'nothing to remove' <<<"$out" || fail "uninstall.sh again does not say there is nothing to remove: $out"
    if out=$(PARCELOT_BUILD="$build" DESTDIR="$home" bash "$src/scripts/uninstall.sh" /opt/elsewhere 2>&1); then
        fail "uninstall.sh of a prefix never installed to succeeds: $out"
    fi
    grep -q 'nothing to remove' <<<"$out" || fail "uninstall.sh of a prefix never installed to: $out"
    ;;

*)
    die "unknown check '$check'"
    ;;
esac

if [ $failures -ne 0 ]; then
    echo "$check: $failures problem(s)" >&2
    exit 1
fi
echo "$check: passed"
