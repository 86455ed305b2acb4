#!/usr/bin/env bash
# Installs what is needed, builds, starts the simulated device and then the
# configurator with the device's port ready in its port box. Without a display,
# or where the window cannot open on it, it shows the typical use through the
# command-line tool instead.
#
#   scripts/run.sh            simulated device (no hardware needed)
#   scripts/run.sh --real     the configurator alone, for a real device
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The build's lines, kept in a log, shown as one counter of ninja's steps that
# rewrites itself on a terminal, or as a line every tenth of the way
# elsewhere; the log's end is shown if the build fails.
progress() {
    local log=$1 line shown=-1 tenth
    : >"$log"
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
        if [ -t 1 ]; then
            printf '\r  step %s of %s  ' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        else
            tenth=$((BASH_REMATCH[1] * 10 / BASH_REMATCH[2]))
            if [ "$tenth" -gt "$shown" ]; then
                shown=$tenth
                echo "  step ${BASH_REMATCH[1]} of ${BASH_REMATCH[2]}"
            fi
        fi
    done
    if [ -t 1 ]; then printf '\n'; fi
}
echo "Building tavrel-configurator, tavrel and tavrel-devsim in build/ (a first build"
echo "takes about two minutes on two cores; later starts rebuild only what changed)."
mkdir -p build
if ! scripts/build.sh programs 2>&1 | progress build/run-build.log; then
    tail -n 40 build/run-build.log >&2
    echo "The build failed; its whole output is in build/run-build.log." >&2
    exit 1
fi

BIN=$PWD/build/bin
if [ "${1:-}" = "--real" ]; then
    exec "$BIN/tavrel-configurator"
fi

work=$(mktemp -d /tmp/tavrel-demo.XXXXXX)
# While its pass-through switch is on, the device plays the steering wheel
# and its neighbours on the bus ("Монитор шины" shows them).
"$BIN/tavrel-devsim" --version 3 --state "$work/device.cfg" --link "$work/ttySIM0" \
    --bus-replay sim/captures/steering-wheel.bin --bus-gap 5-40 \
    >"$work/devsim.out" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/devsim.out" ] && break; sleep 0.1; done
port=$(head -n1 "$work/devsim.out")
echo "Simulated device on $port (also $work/ttySIM0)"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # The window ends with 1 when it cannot open on the display (it says so
    # in one line): a stale DISPLAY, say, after logging in over SSH.
    status=0
    "$BIN/tavrel-configurator" --port "$port" || status=$?
    [ "$status" -eq 1 ] || exit "$status"
    echo "The window could not open on the display (DISPLAY=${DISPLAY:-} WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-}): showing the typical use through the command-line tool instead."
else
    echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): showing the typical use through the command-line tool instead."
fi
echo "The simulated device is the pseudo-terminal $port, which \`tavrel ports\` does not list (README.md, \"Serial ports on Linux\")."
# The configuration files outlive the run, for a look at them afterwards.
files=$(mktemp -d /tmp/tavrel-demo-files.XXXXXX)
t="$BIN/tavrel"
run() { echo; echo "\$ tavrel $*"; "$t" "$@"; }
run ports
run identify "$port"
run read "$port" "$files/backup.tvr"
run show "$files/backup.tvr"
cp "$files/backup.tvr" "$files/car.tvr"
run set "$files/car.tvr" B4 key a lshift
run set "$files/car.tvr" + consumer Volume Increment
run set "$files/car.tvr" C2 out capslock invert
run set "$files/car.tvr" ibus2cdc on
run write "$port" "$files/car.tvr" --verify
run read "$port" "$files/after.tvr"
run show "$files/after.tvr"
# With the pass-through switch written, the device passes the bus on.
run monitor "$port" --count 12
echo
echo "The files are kept in $files:"
echo "  backup.tvr as first read, car.tvr as edited, after.tvr as read after the write."
echo "The simulated device stops as this script ends; each run starts a fresh one."
