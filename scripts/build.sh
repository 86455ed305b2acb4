#!/usr/bin/env bash
# Configures and builds one build tree:
#   scripts/build.sh [release|programs|sanitize|tsan|windows]
# programs: only the three programs (tavrel-configurator, tavrel,
# tavrel-devsim) in the release tree build/, which is what scripts/run.sh
# starts; release builds them with the tests, benchmarks and fuzz targets.
# windows: cross-built for 64-bit Windows with the kit of scripts/windows-kit.sh
# (built first when missing) into build-windows/; scripts/test-windows.sh runs
# its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
configure=(cmake)
targets=()
case "$kind" in
    release)  dir=build;          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    programs) dir=build;          opts=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
              targets=(--target tavrel-configurator tavrel tavrel-devsim) ;;
    sanitize) dir=build-sanitize; opts=(-DCMAKE_BUILD_TYPE=Debug -DTAVREL_SANITIZE=ON) ;;
    # Only the tests where threads meet (the link's), under ThreadSanitizer.
    tsan)     dir=build-tsan; opts=(-DCMAKE_BUILD_TYPE=Debug -DTAVREL_TSAN=ON); targets=(--target link_tests) ;;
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
    *) echo "usage: $0 [release|programs|sanitize|tsan|windows]" >&2; exit 2 ;;
esac
if [ ! -f "$dir/CMakeCache.txt" ]; then
    "${configure[@]}" -S . -B "$dir" -G Ninja "${opts[@]}" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
