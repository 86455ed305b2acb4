#!/usr/bin/env bash
# Measures speed: start-up against a bare window and on a car's 800x480
# screen against a large one, picker latency, the
# exchanges on a paced 19200-baud line, the read time-out, and the bus
# monitor against the bus's own rate (a 60-second watch), and the window's
# bus monitor with a full table, and the button test. Builds the
# programs in build-bench, runs them under a private Xvfb, prints the table
# and writes it, with the machine it came from, into bench/README.md.
#
#   scripts/bench.sh [ROUNDS]      default 15 rounds of each measurement
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
scripts/install-deps.sh

dir=build-bench
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
cmake --build "$dir" --parallel "$jobs" --target \
    tavrel-configurator bench_bare_window bench_startup bench_pickers bench_link \
    bench_busy_bus bench_bus_framer bench_bus_monitor bench_monitor_window bench_button_test \
    bench_port_watch
bin=$dir/bin

# A display of our own. It is not reset when a program ends (-noreset), as a
# desktop's display is not: otherwise it compiles its keyboard map anew after
# every start, and the next program's start waits for that.
# The first display number from $1 to $2 that nobody uses, as ":N".
free_display() {
    local n
    for n in $(seq "$1" "$2"); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            echo ":$n"
            return
        fi
    done
    echo "no free display number" >&2
    return 1
}
display=$(free_display 90 140)
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
# And a car's screen, 800 by 480, on which the main window does not fit and
# scrolls its content.
car=$(free_display $((${display#:} + 1)) 150)
Xvfb "$car" -screen 0 800x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_car=$!
trap 'kill $xvfb $xvfb_car 2>/dev/null; wait $xvfb $xvfb_car 2>/dev/null || true' EXIT
for d in "$display" "$car"; do
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${d#:}" ] && break; sleep 0.05; done
done
export DISPLAY=$display QT_QPA_PLATFORM=xcb
unset TAVREL_BENCH_IDLE

out=$dir/bench-results.txt
{
    echo "# start-up"
    "$bin/bench_startup" "$bin/tavrel-configurator" "$bin/bench_bare_window" "$rounds"
    echo "# start-up on the car's screen against the same on the large one"
    "$bin/bench_startup" "DISPLAY=$car $bin/tavrel-configurator" "$bin/tavrel-configurator" "$rounds" car
    echo "# one line of text against the bare window"
    "$bin/bench_startup" "$bin/bench_bare_window --text" "$bin/bench_bare_window" "$rounds" text
    echo "# one input field against the bare window"
    "$bin/bench_startup" "$bin/bench_bare_window --field" "$bin/bench_bare_window" "$rounds" field
    echo "# pickers"
    "$bin/bench_pickers" "$((rounds * 2))"
    echo "# link"
    "$bin/bench_link" "$rounds"
    echo "# busy bus (100 rounds of a write and a read in each mode)"
    "$bin/bench_busy_bus" sim/captures/steering-wheel.bin 100
    echo "# bus framer"
    "$bin/bench_bus_framer" "$rounds"
    echo "# bus monitor"
    "$bin/bench_bus_monitor" "$rounds" 60
    echo "# the window's bus monitor, 100,000 rows"
    "$bin/bench_monitor_window" sim/captures/steering-wheel.bin "$rounds" 20 60
    echo "# the button test, bus at full rate for 20 s"
    "$bin/bench_button_test" sim/captures/steering-wheel.bin 20
    echo "# the port watch, 10 s idle"
    "$bin/bench_port_watch" 10
} 2> >(grep -v -e XDG_RUNTIME_DIR -e propagateSizeHints >&2) | tee "$out"

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
mem=$(awk '/MemTotal/ {printf "%.1f GB", $2 / 1048576}' /proc/meminfo)
qt=$(pkg-config --modversion Qt6Core 2>/dev/null || echo "?")
machine="$(uname -sr), $cpu, $(nproc) cores, $mem memory, Qt $qt; $(date -u '+%Y-%m-%d %H:%M UTC'); $rounds rounds"

table=$(awk -v machine="$machine" '
    $1 == "RESULT" { r[$2] = $3 }
    function row(what, got, ref, figure, goal, ok) {
        printf "| %s | %s | %s | %s | %s | %s |\n", what, got, ref, figure, goal,
            ok == "-" ? "-" : ok ? "yes" : "**no**"
    }
    # A start-up comparison against the bare window: to the first paint
    # ("paint"), to idle ("idle"), to the window complete on screen
    # ("screen") or peak memory ("rss"); limit 0 when it has no goal.
    function against(what, key, fig, limit,    unit, got, ref, ratio) {
        unit = fig == "rss" ? "MB" : "ms"
        if (fig == "rss") {
            got = r[key ".app_rss_mb"]; ref = r[key ".bare_rss_mb"]; ratio = r[key ".rss_ratio"]
        } else if (fig == "idle") {
            got = r[key ".app_ms"]; ref = r[key ".bare_ms"]; ratio = r[key ".ratio"]
        } else {
            got = r[key ".app_" fig "_ms"]; ref = r[key ".bare_" fig "_ms"]; ratio = r[key "." fig "_ratio"]
        }
        row(what, sprintf("%.1f %s", got, unit), sprintf("bare window %.1f %s", ref, unit),
            sprintf("%.2f x", ratio), limit ? sprintf("<= %.2f x", limit) : "-",
            limit ? ratio <= limit : "-")
    }
    END {
        print "Measured on: " machine
        print ""
        print "| Figure | Median | Against | Result | Goal | Met |"
        print "|---|---|---|---|---|---|"
        against("Start-up to first paint", "startup", "paint", 1.30)
        against("Start-up to idle", "startup", "idle", 1.30)
        against("Start-up to the window complete on screen", "startup", "screen", 0)
        against("Start-up peak memory", "startup", "rss", 1.25)
        # The same program on an 800x480 screen against the large one.
        row("On an 800x480 screen: start-up to the window complete on screen",
            sprintf("%.1f ms", r["car.app_screen_ms"]),
            sprintf("1280x1024 screen %.1f ms", r["car.bare_screen_ms"]),
            sprintf("%.2f x", r["car.screen_ratio"]), "<= 1.05 x", r["car.screen_ratio"] <= 1.05)
        row("On an 800x480 screen: start-up to idle", sprintf("%.1f ms", r["car.app_ms"]),
            sprintf("1280x1024 screen %.1f ms", r["car.bare_ms"]),
            sprintf("%.2f x", r["car.ratio"]), "<= 1.05 x", r["car.ratio"] <= 1.05)
        against("One line of text, to idle", "text", "idle", 0)
        against("One line of text, peak memory", "text", "rss", 0)
        against("One input field, to first paint", "field", "paint", 0)
        against("One input field, to idle", "field", "idle", 0)
        against("One input field, peak memory", "field", "rss", 0)
        row("Click to action picker painted", sprintf("%.1f ms", r["picker.action_ms"]), "-",
            sprintf("%.1f ms", r["picker.action_ms"]), "< 16 ms", r["picker.action_ms"] < 16)
        row("Click to output picker painted", sprintf("%.1f ms", r["picker.output_ms"]), "-",
            sprintf("%.1f ms", r["picker.output_ms"]), "< 16 ms", r["picker.output_ms"] < 16)
        row("Click to action picker painted, its first opening", sprintf("%.1f ms", r["picker.first_action_ms"]), "-",
            sprintf("%.1f ms", r["picker.first_action_ms"]), "< 16 ms", r["picker.first_action_ms"] < 16)
        row("Click to output picker painted, its first opening", sprintf("%.1f ms", r["picker.first_output_ms"]), "-",
            sprintf("%.1f ms", r["picker.first_output_ms"]), "< 16 ms", r["picker.first_output_ms"] < 16)
        row("Read exchange, paced line", sprintf("%.1f ms", r["link.read_ms"]),
            sprintf("wire %.1f ms", r["link.read_wire_ms"]),
            sprintf("%.3f x", r["link.read_ratio"]), "<= 1.05 x", r["link.read_ratio"] <= 1.05)
        row("Write and read-back, paced line", sprintf("%.1f ms", r["link.write_ms"]),
            sprintf("wire %.1f ms", r["link.write_wire_ms"]),
            sprintf("%.3f x", r["link.write_ratio"]), "<= 1.05 x", r["link.write_ratio"] <= 1.05)
        row("Connect (open, pause, identify)", sprintf("%.1f ms", r["link.connect_ms"]),
            sprintf("100 ms + wire = %.1f ms", r["link.connect_bound_ms"]),
            sprintf("%+.1f ms", r["link.connect_over_ms"]), "<= +5 ms", r["link.connect_over_ms"] <= 5)
        row("Read from a silent device", sprintf("%.1f ms", r["link.timeout_ms"]), "500 ms",
            sprintf("%+.1f ms", r["link.timeout_over_ms"]), "<= +20 ms", r["link.timeout_over_ms"] <= 20)
        row("Monitor --from, 1 MB capture", sprintf("%.1f ms", r["monitor.from_ms"]),
            sprintf("bus %.0f s", r["monitor.from_bus_seconds"]),
            sprintf("%.0f x the bus", r["monitor.from_ratio"]), "-", "-")
        row("Monitor, bus at full rate for 60 s: packets", sprintf("%d", r["monitor.live_packets"]),
            sprintf("%d bytes, the bus brought %d", r["monitor.live_bytes"], r["monitor.live_bus_bytes"]),
            r["monitor.live_whole"] ? "none lost or changed" : "lost or changed",
            "none lost", r["monitor.live_whole"] == 1)
        row("Monitor, bus at full rate for 60 s: processor", sprintf("%.2f %%", r["monitor.live_cpu_percent"]),
            "one core", sprintf("%.2f %%", r["monitor.live_cpu_percent"]), "< 2 %",
            r["monitor.live_cpu_percent"] < 2)
        row("Monitor, bus at full rate for 60 s: peak memory", sprintf("%.1f MB", r["monitor.live_rss_mb"]),
            sprintf("10 s: %.1f MB", r["monitor.short_rss_mb"]), sprintf("%.2f x", r["monitor.rss_ratio"]),
            "<= 1.05 x", r["monitor.rss_ratio"] <= 1.05)
        row("Monitor --from --summary, 100 MB capture", sprintf("%.0f ms", r["monitor.summary_ms"]),
            sprintf("bus %.0f s", r["monitor.summary_bytes"] * 11 / 9600),
            sprintf("%.0f x the bus", r["monitor.summary_ratio"]), ">= 10,000 x", r["monitor.summary_ratio"] >= 10000)
        row("Monitor --from --summary, 100 MB capture: peak memory", sprintf("%.1f MB", r["monitor.summary_rss_mb"]),
            sprintf("10 MB: %.1f MB", r["monitor.summary_10mb_rss_mb"]), sprintf("%.2f x", r["monitor.summary_rss_ratio"]),
            "<= 1.05 x", r["monitor.summary_rss_ratio"] <= 1.05)
        row("Monitor window, 100,000 rows: memory", sprintf("%.1f MB", r["monitor_window.rss_100k_mb"]),
            "-", sprintf("%.0f bytes a row", r["monitor_window.bytes_per_row"]), "-", "-")
        row("Monitor window, 100,000 rows: a burst of 10,000 shown", sprintf("%.1f ms", r["monitor_window.burst_10k_ms"]),
            "-", sprintf("%.1f ms", r["monitor_window.burst_10k_ms"]), "-", "-")
        row("Monitor window, 100,000 rows: filter typed", sprintf("%.1f ms", r["monitor_window.filter_100k_ms"]),
            "-", sprintf("%.1f ms", r["monitor_window.filter_100k_ms"]), "< 50 ms", r["monitor_window.filter_100k_ms"] < 50)
        row("Monitor window, bus at full rate for 20 s: longest stall", sprintf("%.1f ms", r["monitor_window.stall_ms"]),
            sprintf("%.0f bytes/s", r["monitor_window.stall_ms_bytes_per_s"]),
            sprintf("%.1f ms", r["monitor_window.stall_ms"]), "< 50 ms", r["monitor_window.stall_ms"] < 50)
        row("Monitor window, the same with a filter: longest stall", sprintf("%.1f ms", r["monitor_window.stall_filtered_ms"]),
            sprintf("%.0f bytes/s", r["monitor_window.stall_filtered_ms_bytes_per_s"]),
            sprintf("%.1f ms", r["monitor_window.stall_filtered_ms"]), "< 50 ms", r["monitor_window.stall_filtered_ms"] < 50)
        row("View by message, bus at full rate for 60 s: processor it adds", sprintf("%.2f %%", r["monitor_window.view_cpu_percent"]),
            sprintf("without it: %.2f %%", r["monitor_window.bare_cpu_percent"]),
            sprintf("+%.2f %% of a core", r["monitor_window.view_cpu_percent"] - r["monitor_window.bare_cpu_percent"]), "< +1 %",
            r["monitor_window.view_cpu_percent"] - r["monitor_window.bare_cpu_percent"] < 1)
        row("View by message, the same: longest stall", sprintf("%.1f ms", r["monitor_window.view_stall_ms"]),
            sprintf("%d items", r["monitor_window.view_items"]),
            sprintf("%.1f ms", r["monitor_window.view_stall_ms"]), "< 50 ms", r["monitor_window.view_stall_ms"] < 50)
        row("Monitor window at full rate for 60 s, view by message shown: longest stall", sprintf("%.1f ms", r["monitor_window.messages_stall_ms"]),
            sprintf("packets shown: %.1f ms", r["monitor_window.packets_stall_ms"]),
            sprintf("%.1f ms", r["monitor_window.messages_stall_ms"]), "< 50 ms", r["monitor_window.messages_stall_ms"] < 50)
        row("Button test, bus at full rate for 20 s: wheel packet to row shown", sprintf("%.1f ms", r["button_test.bus_ms"]),
            sprintf("%d rows, 99 %%: %.1f ms", r["button_test.bus_rows"], r["button_test.bus_p99_ms"]),
            sprintf("longest %.1f ms", r["button_test.bus_max_ms"]), "< 50 ms",
            r["button_test.bus_rows"] > 0 && r["button_test.bus_max_ms"] < 50)
        row("Button test, the same: key event to row shown", sprintf("%.1f ms", r["button_test.key_ms"]),
            sprintf("%d rows, 99 %%: %.1f ms", r["button_test.key_rows"], r["button_test.key_p99_ms"]),
            sprintf("longest %.1f ms", r["button_test.key_max_ms"]), "< 50 ms",
            r["button_test.key_rows"] > 0 && r["button_test.key_max_ms"] < 50)
    }' "$out")

echo
echo "$table"

# Into bench/README.md, between the result markers.
readme=bench/README.md
if grep -q '<!-- results -->' "$readme" && grep -q '<!-- end of results -->' "$readme"; then
    awk -v table="$table" '
        /<!-- results -->/ { print; print table; skip = 1; next }
        /<!-- end of results -->/ { skip = 0 }
        !skip { print }' "$readme" >"$readme.new"
    mv "$readme.new" "$readme"
    echo "Results written to $readme"
fi
