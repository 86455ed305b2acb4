#!/usr/bin/env bash
# Builds the Debian package dist/tavrel-configurator_VERSION_ARCH.deb with
# CPack:
#
#   scripts/package.sh [amd64|arm64]     default: amd64
#
# amd64 from a release build of its own (build-package/); arm64 from the
# cross build (build-arm64/, scripts/build.sh arm64), the programs that
# scripts/test-arm64.sh tests under emulation. VERSION is the one of
# project(... VERSION ...) in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:-amd64}
case "$arch" in
    amd64) kind=package; dir=build-package; scripts/install-deps.sh ;;
    arm64) kind=arm64;   dir=build-arm64 ;; # build.sh arm64 installs its own
    *) echo "usage: $0 [amd64|arm64]" >&2; exit 2 ;;
esac
bash scripts/build.sh "$kind" \
    tavrel-configurator tavrel tavrel-devsim tavrel_manpages tavrel_package_docs

rm -rf "$dir/cpack"
(cd "$dir" && cpack -G DEB -B "$PWD/cpack" >/dev/null)
mkdir -p dist
for deb in "$dir"/cpack/*.deb; do
    cp "$deb" dist/
    echo "dist/$(basename "$deb")"
done
