#!/usr/bin/env bash
# Installs what is needed, builds, starts the simulated device and then the
# configurator with the device's port ready in its port box. Without a display
# it shows the typical use through the command-line tool instead.
#
#   scripts/run.sh            simulated device (no hardware needed)
#   scripts/run.sh --real     the configurator alone, for a real device
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release >/dev/null

BIN=$PWD/build/bin
if [ "${1:-}" = "--real" ]; then
    exec "$BIN/tavrel-configurator"
fi

work=$(mktemp -d /tmp/tavrel-demo.XXXXXX)
"$BIN/tavrel-devsim" --version 3 --state "$work/device.cfg" --link "$work/ttySIM0" \
    >"$work/devsim.out" 2>&1 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/devsim.out" ] && break; sleep 0.1; done
port=$(head -n1 "$work/devsim.out")
echo "Simulated device on $port (also $work/ttySIM0)"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$BIN/tavrel-configurator" --port "$port"
    exit 0
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): showing the typical use through the command-line tool instead."
t="$BIN/tavrel"
run() { echo; echo "\$ tavrel $*"; "$t" "$@"; }
run ports
run identify "$port"
run read "$port" "$work/backup.tvr"
run show "$work/backup.tvr"
cp "$work/backup.tvr" "$work/car.tvr"
run set "$work/car.tvr" B4 key a lshift
run set "$work/car.tvr" + consumer Volume Increment
run set "$work/car.tvr" C2 out capslock invert
run set "$work/car.tvr" ibus2cdc on
run write "$port" "$work/car.tvr" --verify
run read "$port" "$work/after.tvr"
run show "$work/after.tvr"
