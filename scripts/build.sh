#!/usr/bin/env bash
# Configures and builds one build tree, all of it or the targets named:
#
#   scripts/build.sh [release|programs|sanitize|tsan|package|arm64|windows] [TARGET...]
#
# release   build/, the tests' build
# programs  build/, only the three programs (tavrel-configurator, tavrel,
#           tavrel-devsim): what scripts/run.sh starts
# tsan      build-tsan/, the tests where threads meet (the link's), under
#           ThreadSanitizer
# sanitize  build-sanitize/, with AddressSanitizer and UBSan
# package   build-package/, what the amd64 Debian package is made from
#           (scripts/package.sh): a release build with Debian's hardening
#           flags and the manual pages, without the tests
# arm64     build-arm64/, cross-built for aarch64-linux-gnu against Debian's
#           arm64 packages (cmake/aarch64-linux-gnu.cmake; scripts/install-deps.sh
#           arm64 installs them and lets arm64 programs run under qemu): a
#           release build as for the package, tests included, so that the
#           programs that scripts/test-arm64.sh tests under emulation are
#           the ones that scripts/package.sh arm64 packs
# windows   build-windows/, cross-built for 64-bit Windows with the kit of
#           scripts/windows-kit.sh (built first when missing);
#           scripts/test-windows.sh runs its tests under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
shift || true
targets=("$@")
configure=(cmake)
packaged=
case "$kind" in
    release)  dir=build;          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    programs) dir=build;          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
              targets=(tavrel-configurator tavrel tavrel-devsim) ;;
    sanitize) dir=build-sanitize; opts=(-DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON) ;;
    # Only the tests where threads meet (the link's), under ThreadSanitizer.
    tsan)     dir=build-tsan; opts=(-DCMAKE_BUILD_TYPE=Debug -DTAVREL_TSAN=ON); targets=(link_tests) ;;
    package)
        dir=build-package
        packaged=yes
        opts=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAVREL_MANPAGES=ON)
        ;;
    arm64)
        dir=build-arm64
        packaged=yes
        bash scripts/install-deps.sh arm64
        # help2man and the tests' discovery run the arm64 programs: the kernel
        # hands them to qemu (registered by install-deps.sh).
        opts=(-DCMAKE_BUILD_TYPE=Release -DTAVREL_MANPAGES=ON
              -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake")
        ;;
    windows)
        dir=build-windows
        kit=$(bash scripts/windows-kit.sh | tail -n 1)
        # The kit's CMake wrapper with this checkout's toolchain file. Tests
        # are listed and run under Wine when CTest runs them.
        configure=("$kit/bin/qt-cmake")
        opts=(-DCMAKE_BUILD_TYPE=Release
              -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake"
              -DCMAKE_PREFIX_PATH="$kit"
              -DCMAKE_CROSSCOMPILING_EMULATOR=wine
              -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST)
        ;;
    *) echo "usage: $0 [release|programs|sanitize|tsan|package|arm64|windows] [TARGET...]" >&2; exit 2 ;;
esac
if [ -n "$packaged" ]; then
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        # Debian's hardening flags for what it ships, all of them. The arm64
        # tree goes without debug information: the packed programs are
        # stripped, and it only costs build time.
        eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
        [ "$kind" = arm64 ] && CXXFLAGS=${CXXFLAGS/#-g /}
        export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
    fi
    # The manual pages carry the date of the last commit, so that the same
    # source makes the same package.
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
    fi
    export SOURCE_DATE_EPOCH
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
    "${configure[@]}" -S . -B "$dir" -G Ninja "${opts[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" ${targets[@]+--target "${targets[@]}"}
