#!/usr/bin/env bash
# Builds the Debian package dist/tavrel-configurator_VERSION_amd64.deb from a
# release build of its own (build-package/), with CPack. VERSION is the one of
# project(... VERSION ...) in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

dir=build-package
if [ ! -f "$dir/CMakeCache.txt" ]; then
    # Debian's hardening flags for what it ships, all of them.
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DTAVREL_MANPAGES=ON >/dev/null
fi
# The manual pages carry the date of the last commit, so that the same source
# makes the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
cmake --build "$dir" --parallel "$(nproc)" --target \
    tavrel-configurator tavrel tavrel-devsim tavrel_manpages tavrel_package_docs

rm -rf "$dir/cpack"
(cd "$dir" && cpack -G DEB -B "$PWD/cpack" >/dev/null)
mkdir -p dist
for deb in "$dir"/cpack/*.deb; do
    cp "$deb" dist/
    echo "dist/$(basename "$deb")"
done
