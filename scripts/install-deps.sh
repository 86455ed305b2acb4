#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12.
# Quiet and quick when everything is already there.
# `install-deps.sh windows` adds what the Windows build and its tests under
# Wine need.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libgtest-dev libgmock-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-utils imagemagick
    fonts-wine fonts-liberation2 fonts-dejavu-core
    librsvg2-bin help2man dpkg-dev
)
if [ "${1:-}" = windows ]; then
    PACKAGES+=(g++-mingw-w64-x86-64-posix wine wine64 librsvg2-bin zip unzip xdotool)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
