#!/usr/bin/env bash
# Builds the kit for the Windows build: Qt Base and Qt Serial Port 6.4.2 and
# GoogleTest, cross-compiled for x86_64-w64-mingw32, installed into a cache
# folder outside the checkout:
#   ${TAVREL_WINDOWS_KIT:-$HOME/.cache/tavrel/windows-kit-qt6.4.2}
# A complete kit (its stamp file, written last) is reused as it is. Installs
# the cross compilers, Wine and the Qt sources from Debian's archive.
# Prints the kit's folder as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

QT_VERSION=6.4.2
SERIALPORT_TARBALL=qtserialport-$QT_VERSION.tar.gz
SERIALPORT_SHA256=3f68f2dc2d6b0b4eab2c9200860342bc1cd84490b703a14e1ef1d6b0ba2eb7bc
# Raise when the kit's contents change, so that older kits get rebuilt.
KIT_REVISION=1

kit=${TAVREL_WINDOWS_KIT:-$HOME/.cache/tavrel/windows-kit-qt$QT_VERSION}
stamp=$kit/.tavrel-kit-complete
stamp_text="qt $QT_VERSION revision $KIT_REVISION"

started=$SECONDS
stage_start=$SECONDS
stage() {
    local now=$SECONDS
    [ -n "${stage_name:-}" ] && printf '== %s: %d s\n' "$stage_name" $((now - stage_start)) >&2
    stage_name=$1
    stage_start=$now
    [ -n "$stage_name" ] && printf '== %s ...\n' "$stage_name" >&2
    return 0
}

# Qt's own Russian translations do not depend on the platform: the kit takes
# Debian's, where the programs and their tests look for them.
add_translations() {
    mkdir -p "$kit/translations"
    cp /usr/share/qt6/translations/qtbase_ru.qm "$kit/translations/"
}

jobs=$(nproc)
toolchain=$repo/cmake/mingw-w64.cmake

# Only what the programs and their tests use: Core, Gui, Widgets, Test and the
# Windows platform plugin. The platform plugin needs OpenGL (dynamic, loaded
# at run time) and Direct2D (the DirectWrite font database it uses is built
# only with it), and cannot have tablet support: Debian's source leaves out
# the tablet header.
qtbase_options=(
    -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DCMAKE_INSTALL_PREFIX="$kit"
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_testlib=ON -DFEATURE_widgets=ON
)

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ]; then
    bash scripts/install-deps.sh windows
    add_translations
    echo "$kit"
    exit 0
fi

# The kit of revision 1, built by this script and packed from the cache
# folder, is kept beside the checkout: unpacking it takes seconds where
# building it takes most of an hour. It is taken only while the script still
# builds exactly that kit (same revision, same Qt Base options, above) and its
# checksum holds; anything else builds from source.
ARCHIVE_REVISION=1
ARCHIVE=windows-kit-qt$QT_VERSION-r$ARCHIVE_REVISION.tar.xz
ARCHIVE_SHA256=1d46cdc4b8fcb280576b40aa0843a50da178906bd43674d525888a4ec483ebc2
# sha256 of the Qt Base options above, one per line, with the kit's folder
# written KIT and the checkout's TOOLCHAIN, as the archive's kit was built.
ARCHIVE_OPTIONS_SHA256=f7b4ed8739a4afe3158a0dca3a2c66d33713d266a0c42eaa818d9ebb13ddc548
options_sha256=$(printf '%s\n' "${qtbase_options[@]}" |
    sed -e "s|$kit|KIT|g" -e "s|$toolchain|TOOLCHAIN|g" | sha256sum | cut -d' ' -f1)
archive=
for dir in ${TAVREL_VENDOR_DIR:-} "$repo/../shared/vendor" "$repo/../../shared/vendor"; do
    if [ -f "$dir/$ARCHIVE" ]; then
        archive=$dir/$ARCHIVE
        break
    fi
done
if [ -z "$archive" ]; then
    echo "== Windows kit: $ARCHIVE not found, building from source" >&2
elif [ "$KIT_REVISION" != "$ARCHIVE_REVISION" ] || [ "$options_sha256" != "$ARCHIVE_OPTIONS_SHA256" ]; then
    echo "== Windows kit: the kit's recipe changed since $ARCHIVE, building from source" >&2
elif ! echo "$ARCHIVE_SHA256  $archive" | sha256sum -c --quiet - >/dev/null 2>&1; then
    echo "== Windows kit: $archive has not the expected checksum, building from source" >&2
else
    echo "== Windows kit: unpacking $archive ..." >&2
    bash scripts/install-deps.sh windows
    # Unpacked beside the kit's folder and moved into place whole, so that a
    # run cut off half-way leaves no kit that looks complete.
    mkdir -p "$(dirname "$kit")"
    unpack=$(mktemp -d "$(dirname "$kit")/.kit-unpack.XXXXXX")
    tar -xJf "$archive" -C "$unpack"
    if [ "$(cat "$unpack/windows-kit-qt$QT_VERSION/.tavrel-kit-complete" 2>/dev/null)" != "$stamp_text" ]; then
        rm -rf "$unpack"
        echo "windows-kit: $archive holds no complete kit of $stamp_text" >&2
        exit 1
    fi
    rm -rf "$kit" "$kit.work"
    mv "$unpack/windows-kit-qt$QT_VERSION" "$kit"
    rmdir "$unpack"
    add_translations
    printf '== Windows kit unpacked in %d s\n' $((SECONDS - started)) >&2
    echo "$kit"
    exit 0
fi

stage "packages"
bash scripts/install-deps.sh windows

# Debian's sources come through deb-src entries for the suites the machine
# already takes binary packages from.
if ! apt-get source --download-only --print-uris qt6-base >/dev/null 2>&1; then
    src_list=/etc/apt/sources.list.d/tavrel-deb-src.sources
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /deb.debian.org|debian/ {
                     sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
        done
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb \(.*\)$/\1/p' /etc/apt/sources.list | while read -r line; do
                set -- $line
                opts=
                case "$1" in \[*) opts=$1; shift ;; esac
                printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$1" "$2" "${*:3}"
                : "$opts"
            done
        fi
    } >"$src_list"
    echo "Added Debian source entries: $src_list" >&2
    apt-get update -qq
fi

# Qt Serial Port's source: Debian's archive has none for 6.4.2. It is kept in
# the shared folder beside the checkout, and a copy in cmake/windows/ serves
# a checkout without one; its checksum is checked either way.
serialport=
for dir in ${TAVREL_VENDOR_DIR:-} "$repo/../shared/vendor" "$repo/../../shared/vendor" \
    "$repo/cmake/windows"; do
    if [ -f "$dir/$SERIALPORT_TARBALL" ]; then
        serialport=$dir/$SERIALPORT_TARBALL
        break
    fi
done
if [ -z "$serialport" ]; then
    echo "windows-kit: $SERIALPORT_TARBALL not found in ../shared/vendor, cmake/windows or TAVREL_VENDOR_DIR" >&2
    exit 1
fi

# The work folder beside the kit holds the sources and build trees until the
# kit is complete; a run that was stopped goes on from the last finished step.
work=$kit.work
if [ ! -f "$work/.sources-ready" ]; then
    rm -rf "$kit" "$work"
fi
mkdir -p "$work" "$kit"

if [ ! -f "$work/.sources-ready" ]; then
stage "sources"
# apt's download user must be able to write there.
chmod 777 "$work"
(cd "$work" && apt-get source --download-only qt6-base googletest >/dev/null)
qtbase_orig=$(ls "$work"/qt6-base_*.orig.tar.* | head -n1)
gtest_orig=$(ls "$work"/googletest_*.orig.tar.* | head -n1)
echo "$SERIALPORT_SHA256  $serialport" | sha256sum -c --quiet -
mkdir -p "$work/qtbase" "$work/qtserialport" "$work/googletest"
tar -xf "$qtbase_orig" -C "$work/qtbase" --strip-components=1
tar -xf "$serialport" -C "$work/qtserialport" --strip-components=1
tar -xf "$gtest_orig" -C "$work/googletest" --strip-components=1
touch "$work/.sources-ready"
fi

# The marker holds the options it was configured with: other options start
# from a fresh cache (what is already compiled and unchanged is kept).
if [ "$(cat "$work/.qtbase-configured" 2>/dev/null)" != "${qtbase_options[*]}" ]; then
stage "Qt Base: configure"
rm -f "$work/qtbase-build/CMakeCache.txt"
cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja "${qtbase_options[@]}" \
    >"$work/qtbase-configure.log" 2>&1 || {
    tail -n 60 "$work/qtbase-configure.log" >&2
    exit 1
}
echo "${qtbase_options[*]}" >"$work/.qtbase-configured"
fi

stage "Qt Base: build"
cmake --build "$work/qtbase-build" --parallel "$jobs" >"$work/qtbase-build.log" 2>&1 || {
    grep -m 20 -B 2 -A 10 'FAILED\|error:' "$work/qtbase-build.log" >&2 || tail -n 60 "$work/qtbase-build.log" >&2
    exit 1
}

stage "Qt Base: install"
cmake --install "$work/qtbase-build" >/dev/null

stage "Qt Serial Port"
"$kit/bin/qt-cmake" -S "$work/qtserialport" -B "$work/qtserialport-build" -G Ninja \
    -DCMAKE_INSTALL_PREFIX="$kit" -DCMAKE_BUILD_TYPE=Release \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    >"$work/qtserialport.log" 2>&1 &&
    cmake --build "$work/qtserialport-build" --parallel "$jobs" >>"$work/qtserialport.log" 2>&1 &&
    cmake --install "$work/qtserialport-build" >/dev/null || {
    tail -n 60 "$work/qtserialport.log" >&2
    exit 1
}

stage "GoogleTest"
cmake -S "$work/googletest" -B "$work/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$kit" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF \
    >"$work/googletest.log" 2>&1 &&
    cmake --build "$work/googletest-build" --parallel "$jobs" >>"$work/googletest.log" 2>&1 &&
    cmake --install "$work/googletest-build" >/dev/null || {
    tail -n 60 "$work/googletest.log" >&2
    exit 1
}

add_translations
stage ""
rm -rf "$work"
echo "$stamp_text" >"$stamp"
printf '== Windows kit built in %d s\n' $((SECONDS - started)) >&2
echo "$kit"
