#!/usr/bin/env bash
# Makes the Windows installer (packaging/windows/installer.nsi) with Debian's
# NSIS from a folder of the programs as the portable zip holds them:
#
#   scripts/make-installer.sh STAGE VERSION OUT [COMPRESSOR]
#
# scripts/package-windows.sh runs it for dist/; the Windows leg of the tests
# also makes an older version's installer with it, to install over, with the
# quicker compressor zlib (COMPRESSOR, solid LZMA by default: the smaller
# download, made in about 15 s).
set -euo pipefail
cd "$(dirname "$0")/.."
stage=$(realpath "$1")
version=$2
out=$(realpath -m "$3")
compressor=${4:+"-DCOMPRESSOR=$4"}

command -v makensis >/dev/null || { echo "makensis is missing (Debian: nsis; scripts/install-deps.sh windows)" >&2; exit 1; }
icon=$PWD/build-windows/windows/tavrel-configurator.ico
[ -f "$icon" ] || { echo "$icon is missing: build the Windows programs first (scripts/build.sh windows)" >&2; exit 1; }
# The publisher as the Debian package names its vendor.
publisher=$(sed -n 's/^set(CPACK_PACKAGE_VENDOR "\(.*\)")$/\1/p' packaging/linux/CMakeLists.txt)
[ -n "$publisher" ] || { echo "no CPACK_PACKAGE_VENDOR in packaging/linux/CMakeLists.txt" >&2; exit 1; }

# What the uninstaller removes: exactly the staged files, then their folders
# (each only when empty), deepest first.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$work/files.nsh
nsis_path() { local p=${1#./}; p=${p//\$/\$\$}; echo "\$INSTDIR\\${p//\//\\}"; }
(
    cd "$stage"
    find . -type f | LC_ALL=C sort | while read -r f; do echo "Delete \"$(nsis_path "$f")\""; done
    find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r d; do echo "RMDir \"$(nsis_path "$d")\""; done
) >"$files"

mkdir -p "$(dirname "$out")"
makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DSTAGE=$stage" "-DFILES=$files" \
    "-DICON=$icon" "-DOUTFILE=$out" ${compressor:+"$compressor"} packaging/windows/installer.nsi >&2
echo "$out"
