#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite twice: in the
# normal build and in the sanitizer build (AddressSanitizer with leak
# detection, UndefinedBehaviorSanitizer); then the tests where threads meet
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export QT_QPA_PLATFORM=offscreen
status=0

scripts/build.sh release
ctest --test-dir build --output-on-failure -j"$(nproc)" || status=1

scripts/build.sh sanitize
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" || status=1

# The tests where threads meet (ports of several threads at once, the search
# that asks its ports from a thread each, the simulated device's own thread)
# under ThreadSanitizer; those that bound a reaction time stay out, as the
# sanitizer slows every step.
scripts/build.sh tsan
TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" \
    -R '^(PortThreads|BusyIdentify|DeviceSearch)\.' || status=1

exit $status
