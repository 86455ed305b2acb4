#!/usr/bin/env bash
# Measures speed: start-up against a bare window, picker latency, the
# exchanges on a paced 19200-baud line and the read time-out. Builds the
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
    tavrel-configurator bench_bare_window bench_startup bench_pickers bench_link
bin=$dir/bin

# A display of our own. It is not reset when a program ends (-noreset), as a
# desktop's display is not: otherwise it compiles its keyboard map anew after
# every start, and the next program's start waits for that.
display=
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display QT_QPA_PLATFORM=xcb
unset TAVREL_BENCH_IDLE

out=$dir/bench-results.txt
{
    echo "# start-up"
    "$bin/bench_startup" "$bin/tavrel-configurator" "$bin/bench_bare_window" "$rounds"
    echo "# one line of text against the bare window"
    "$bin/bench_startup" "$bin/bench_bare_window --text" "$bin/bench_bare_window" "$rounds" text
    echo "# one input field against the bare window"
    "$bin/bench_startup" "$bin/bench_bare_window --field" "$bin/bench_bare_window" "$rounds" field
    echo "# pickers"
    "$bin/bench_pickers" "$((rounds * 2))"
    echo "# link"
    "$bin/bench_link" "$rounds"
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
    END {
        print "Measured on: " machine
        print ""
        print "| Figure | Median | Against | Result | Goal | Met |"
        print "|---|---|---|---|---|---|"
        row("Start-up to first paint", sprintf("%.1f ms", r["startup.app_paint_ms"]),
            sprintf("bare window %.1f ms", r["startup.bare_paint_ms"]),
            sprintf("%.2f x", r["startup.paint_ratio"]), "<= 1.30 x", r["startup.paint_ratio"] <= 1.3)
        row("Start-up to idle", sprintf("%.1f ms", r["startup.app_ms"]),
            sprintf("bare window %.1f ms", r["startup.bare_ms"]),
            sprintf("%.2f x", r["startup.ratio"]), "<= 1.30 x", r["startup.ratio"] <= 1.3)
        row("Start-up to the window complete on screen", sprintf("%.1f ms", r["startup.app_screen_ms"]),
            sprintf("bare window %.1f ms", r["startup.bare_screen_ms"]),
            sprintf("%.2f x", r["startup.screen_ratio"]), "-", "-")
        row("Start-up peak memory", sprintf("%.1f MB", r["startup.app_rss_mb"]),
            sprintf("bare window %.1f MB", r["startup.bare_rss_mb"]),
            sprintf("%.2f x", r["startup.rss_ratio"]), "<= 1.25 x", r["startup.rss_ratio"] <= 1.25)
        row("One line of text, to idle", sprintf("%.1f ms", r["text.app_ms"]),
            sprintf("bare window %.1f ms", r["text.bare_ms"]),
            sprintf("%.2f x", r["text.ratio"]), "-", "-")
        row("One line of text, peak memory", sprintf("%.1f MB", r["text.app_rss_mb"]),
            sprintf("bare window %.1f MB", r["text.bare_rss_mb"]),
            sprintf("%.2f x", r["text.rss_ratio"]), "-", "-")
        row("One input field, to first paint", sprintf("%.1f ms", r["field.app_paint_ms"]),
            sprintf("bare window %.1f ms", r["field.bare_paint_ms"]),
            sprintf("%.2f x", r["field.paint_ratio"]), "-", "-")
        row("One input field, to idle", sprintf("%.1f ms", r["field.app_ms"]),
            sprintf("bare window %.1f ms", r["field.bare_ms"]),
            sprintf("%.2f x", r["field.ratio"]), "-", "-")
        row("One input field, peak memory", sprintf("%.1f MB", r["field.app_rss_mb"]),
            sprintf("bare window %.1f MB", r["field.bare_rss_mb"]),
            sprintf("%.2f x", r["field.rss_ratio"]), "-", "-")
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
