#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12.
# Quiet and quick when everything is already there.
# `install-deps.sh windows` adds what the Windows build, its installer (NSIS)
# and its tests under Wine need; `install-deps.sh arm64` what the arm64 cross build and its tests
# under emulation need: Debian's arm64 architecture with the cross compilers
# and the arm64 development packages, and arm64 programs running under
# qemu-user-static through the kernel's binfmt_misc.
#
# qemu comes from bookworm-backports (8.0 or later): Debian 12's qemu 7.2
# refuses the clone(CLONE_PIDFD) with which Qt 6.4 starts every program
# (QProcess), so no arm64 test could start the tool or the simulated device.
# Backports are taken for qemu alone; everything else stays Debian 12's.
set -euo pipefail

PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-serialport-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
    qt6-l10n-tools qt6-tools-dev
    libgtest-dev libgmock-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-utils imagemagick
    fonts-wine fonts-liberation2 fonts-dejavu-core
    librsvg2-bin help2man dpkg-dev locales
    bash-completion zsh fish
)
case "${1:-}" in
    windows)
        PACKAGES+=(g++-mingw-w64-x86-64-posix wine wine64 librsvg2-bin zip unzip xdotool nsis)
        ;;
    arm64)
        # Qt's host tools (moc, rcc, uic) come from the amd64 packages; the
        # arm64 libraries and their CMake files are Multi-Arch: same.
        PACKAGES+=(crossbuild-essential-arm64 qt6-base-dev-tools
            qt6-base-dev:arm64 qt6-serialport-dev:arm64 qt6-qpa-plugins:arm64 libgl-dev:arm64
            libgtest-dev:arm64 libgmock-dev:arm64 lintian desktop-file-utils appstream
            file xdotool)
        ;;
esac

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
update=

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

qemu_installed=
if [ "${1:-}" = arm64 ]; then
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "Adding the architecture arm64"
        $SUDO dpkg --add-architecture arm64
        update=yes
    fi
    qemu=$(dpkg-query -W -f='${db:Status-Status} ${Version}' qemu-user-binfmt 2>/dev/null || true)
    if [ "${qemu%% *}" != installed ] || dpkg --compare-versions "${qemu#* }" lt 1:8; then
        if ! grep -rqs '^Suites:.*bookworm-backports' /etc/apt/sources.list.d/ &&
            ! grep -qs '^deb .* bookworm-backports' /etc/apt/sources.list; then
            echo "Adding bookworm-backports (for qemu)"
            printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' \
                'Suites: bookworm-backports' 'Components: main' \
                'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
                $SUDO tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
        fi
        missing+=(qemu-user-static/bookworm-backports qemu-user/bookworm-backports
            qemu-user-binfmt/bookworm-backports)
        qemu_installed=yes
    fi
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    update=yes
fi
if [ -n "$update" ]; then
    $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
        -o DPkg::Lock::Timeout=300 "${missing[@]}" >/dev/null
fi

if [ "${1:-}" = arm64 ]; then
    # arm64 programs start as if native, also those that a test or help2man
    # starts: the kernel hands them to qemu. No service registers the handler
    # here (CI has no systemd), so this does, from the file that the package
    # gives systemd-binfmt. Its flag F keeps the emulator open, so that it
    # also serves programs started in another mount namespace.
    binfmt=/proc/sys/fs/binfmt_misc
    if [ ! -e "$binfmt/register" ]; then
        $SUDO mount -t binfmt_misc binfmt_misc "$binfmt"
    fi
    # A handler registered before qemu was installed anew holds the old
    # emulator open: it goes.
    if [ -n "$qemu_installed" ] && [ -e "$binfmt/qemu-aarch64" ]; then
        echo -1 | $SUDO tee "$binfmt/qemu-aarch64" >/dev/null
    fi
    if [ ! -e "$binfmt/qemu-aarch64" ]; then
        echo "Registering qemu-aarch64 with binfmt_misc"
        grep -v '^#' /usr/lib/binfmt.d/qemu-aarch64.conf | $SUDO tee "$binfmt/register" >/dev/null
    fi
    if ! grep -qx enabled "$binfmt/qemu-aarch64"; then
        echo 1 | $SUDO tee "$binfmt/qemu-aarch64" >/dev/null
    fi
    # The arm64 dynamic loader, run as a program: proves the whole way.
    /lib/ld-linux-aarch64.so.1 --version >/dev/null ||
        { echo "arm64 programs do not run under emulation" >&2; exit 1; }
fi
