#!/usr/bin/env bash
# The arm64 leg of the tests (a Raspberry Pi 4 or 5 with a 64-bit system),
# run on amd64 with the arm64 programs under qemu, which the kernel starts
# for them (binfmt_misc), also where a test or a program starts another:
#   1. Debian's arm64 architecture, the cross compilers, the arm64 packages,
#      qemu and its binfmt_misc handler (scripts/install-deps.sh arm64)
#   2. the arm64 build (build-arm64/: a release build, tests included)
#   3. the test suite under emulation, on Qt's offscreen platform
#   4. the arm64 Debian package of those programs (scripts/package.sh arm64):
#      lintian, the desktop entry and metainfo validators, the same files and
#      dependencies as the amd64 package where dist/ holds that, and apt's
#      view of installing it on an empty arm64 Debian 12
#   5. the package unpacked: its tavrel end to end against its own
#      tavrel-devsim
#   6. its window under Xvfb: shown, connected, read; screenshots in
#      build-arm64/screens/
# Prints how long each stage took. Exit status 0 when everything passed.
set -Eeuo pipefail
# A step that fails ends the leg: say which one, since its own output may be
# silenced.
trap 'echo "test-arm64.sh: line $LINENO failed (exit $?): $BASH_COMMAND"' ERR
cd "$(dirname "$0")/.."
repo=$PWD

. scripts/leg-steps.sh

stage "arm64 tools, libraries and emulation"
bash scripts/install-deps.sh arm64

stage "arm64 build"
bash scripts/build.sh arm64

stage "arm64 test suite under emulation"
# Every test, in two runs. The tests that bound how fast the window or the
# port reacts (a reply that needs no time-out, a device gone noticed at once)
# run last and one at a time: under emulation each program translates each
# piece of code at its first run, and two such programs side by side on two
# cores outlast those bounds (the window's two tests fail so in most runs).
timed='^(DeviceWindow\.(WrongIdentifyByteDisconnects|WriteStatusOtherThan00IsAFailure)|PortIo\.(TimeoutCountsFromTheCallNotFromTheLastByte|DeviceGoneEndsTheReadAtOnceWithWhatArrived))$'
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-arm64 --output-on-failure -j2 --timeout 600 -E "$timed" ||
    failures=$((failures + 1))
ctest --test-dir build-arm64 --output-on-failure -j1 --timeout 600 -R "$timed" ||
    failures=$((failures + 1))
unset QT_QPA_PLATFORM

stage "arm64 package"
deb=$(bash scripts/package.sh arm64 | tail -n 1)
echo "  $deb"
work=$(mktemp -d /tmp/tavrel-arm64.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
check "the package is for arm64" test "$(dpkg-deb -f "$deb" Architecture)" = arm64
check "lintian" lintian --fail-on error,warning --display-info --show-overrides "$deb"
root=$work/root
dpkg-deb -x "$deb" "$root"
check "desktop entry" desktop-file-validate "$root"/usr/share/applications/*.desktop
check "AppStream metainfo" appstreamcli validate --no-net --no-color \
    "$root"/usr/share/metainfo/*.metainfo.xml
check "the programs are arm64" bash -c \
    "file -L '$root'/usr/bin/* | grep -v 'ARM aarch64' | { ! grep .; }"
# The amd64 package of the same sources, when the Debian package stage made it.
version=$(dpkg-deb -f "$deb" Version)
amd64_deb=dist/tavrel-configurator_${version}_amd64.deb
files() { dpkg-deb -c "$1" | awk '{print $1, $6}'; }
data() { dpkg-deb -I "$1" md5sums | grep -v ' usr/bin/'; }
depends() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | sort; }
if [ -f "$amd64_deb" ]; then
    check "the same files as the amd64 package" diff <(files "$amd64_deb") <(files "$deb")
    check "the same bytes besides the programs (manual pages, desktop entry, ...)" \
        diff <(data "$amd64_deb") <(data "$deb")
    check "the same dependencies as the amd64 package" diff <(depends "$amd64_deb") <(depends "$deb")
else
    echo "  (no $amd64_deb to compare with)"
fi
# What `apt install ./PACKAGE` does on a Raspberry Pi: apt on an empty arm64
# Debian 12, with this machine's package lists, finds every dependency.
: >"$work/status"
pi_install() {
    apt-get install -s -qq -o APT::Architecture=arm64 -o APT::Architectures::=arm64 \
        -o Dir::State::status="$work/status" -o Dir::Cache::pkgcache= \
        -o Dir::Cache::srcpkgcache= "$(realpath "$deb")" >"$work/apt.out" ||
        { tail -n 20 "$work/apt.out"; return 1; }
    grep -q '^Inst tavrel-configurator .*\[arm64\]' "$work/apt.out"
}
check "apt on arm64 finds every dependency" pi_install

stage "end to end: the package's tavrel and tavrel-devsim"
bin=$root/usr/bin
link=$work/device
state=$work/device.state
"$bin/tavrel-devsim" --version 7 --link "$link" --state "$state" --verbose \
    >"$work/devsim.out" 2>"$work/devsim.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/devsim.out" ] && [ -e "$link" ] && break
    sleep 0.1
done
port=$(head -n 1 "$work/devsim.out")
check "tavrel-devsim gives its port ($port)" test -n "$port"
tavrel() { "$bin/tavrel" "$@"; }

result=$(tavrel identify "$port" 2>&1 || true)
check "identify: version 7 ($result)" test "$result" = "version 7"
result=$(tavrel read "$port" "$work/read.tvr" 2>&1 || true)
check "read: saved ($result)" grep -q '^сохранено: ' <<<"$result"
check "read: 155 bytes starting FF FF 01" test \
    "$(stat -c %s "$work/read.tvr" 2>/dev/null)-$(head -c 3 "$work/read.tvr" | od -An -tx1 | tr -d ' ')" \
    = "155-ffff01"
result=$(tavrel show "$work/read.tvr" 2>&1 || true)
check "show: a row for each pin and button" test "$(grep -c $'\t' <<<"$result")" -ge 19

cp "$work/read.tvr" "$work/car.tvr"
tavrel set "$work/car.tvr" B4 key a lshift >/dev/null
tavrel set "$work/car.tvr" C2 out capslock invert >/dev/null
tavrel set "$work/car.tvr" ibus2cdc on >/dev/null
result=$(tavrel write "$port" "$work/car.tvr" --verify 2>&1 || true)
check "write --verify: verified ($result)" grep -q verified <<<"$result"
# Bytes 4 to 153: the device keeps the write's own checksum after them.
device_bytes() { head -c 150 "$state" | od -An -tx1 -v | tr -d ' \n'; }
file_bytes() { tail -c +5 "$1" | head -c 150 | od -An -tx1 -v | tr -d ' \n'; }
check "the device's state holds what was written" test "$(device_bytes)" = "$(file_bytes "$work/car.tvr")"
tavrel read "$port" "$work/back.tvr" >/dev/null 2>&1 || true
result=$(tavrel show "$work/back.tvr" 2>&1 || true)
check "read back: B4 holds the key" grep -q $'^B4\tin\tKeyboard a and A + Left Shift$' <<<"$result"
check "read back: C2 is an output" grep -q $'^C2\tout\tInvert Caps Lock$' <<<"$result"
check "read back: ibus2cdc on" grep -q $'^ibus2cdc\ton$' <<<"$result"

stage "window under Xvfb"
shots=$repo/build-arm64/screens
rm -rf "$shots"
mkdir -p "$shots"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
: >"$work/devsim.log"
"$bin/tavrel-configurator" --port "$port" >"$work/window.log" 2>&1 &
pids+=($!)
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Tavrel Configurator$' |
    head -n 1 || true)
check "the window shows" test -n "$window"
if [ -n "$window" ]; then
    # Client coordinates of the form's controls (the form's own layout): the
    # buttons in the group box at 344,298; B4's action box at 104,37.
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
    colours() { # colours WINDOW [GEOMETRY]: how many colours it shows (there)
        import -window "$1" ${2:+-crop "$2" +repage} "$work/look.png" 2>/dev/null &&
            convert "$work/look.png" -format %k info:
    }
    drawn() { # drawn WINDOW [GEOMETRY]: until more than a plain area shows (30 s at most)
        for _ in $(seq 300); do
            [ "$(colours "$@" || echo 0)" -gt 2 ] && return 0
            sleep 0.1
        done
        return 1
    }
    shot() { import -window root "$shots/$1.png"; }
    wait_for() { # wait_for TEXT: until the device's log holds TEXT (60 s at most)
        for _ in $(seq 600); do
            grep -q "$1" "$work/devsim.log" && return 0
            sleep 0.1
        done
        return 1
    }
    check "the window draws itself" drawn "$window"
    shot 1-start
    check "B4 is empty before the read" test "$(colours "$window" 200x15+108+40)" -le 2
    click $((344 + 16 + 60)) $((298 + 43 + 12)) # Подключиться
    check "connect: the device was asked for its version" wait_for 'request: identify'
    click $((344 + 16 + 60)) $((298 + 97 + 12)) # Прочитать
    check "read: the device was asked for its configuration" wait_for 'request: read'
    # The window reports the read in a message box of its own.
    box=$(timeout 60 xdotool search --sync --onlyvisible --name '^Успех$' | head -n 1 || true)
    check "read: a message box reports success" test -n "$box"
    if [ -n "$box" ]; then
        check "the message box draws itself" drawn "$box"
        shot 2-read
        # Return on its default button, typed where the box has the focus.
        eval "$(xdotool getwindowgeometry --shell "$box")"
        xdotool mousemove --window "$box" $((WIDTH / 2)) $((HEIGHT / 2))
        xdotool key Return
        for _ in $(seq 100); do
            xwininfo -id "$box" >/dev/null 2>&1 || break
            sleep 0.1
        done
        check "read: Return closes the message box" bash -c "! xwininfo -id $box >/dev/null 2>&1"
    fi
    # The rows show what was read: B4 the key written above.
    check "read: B4 shows its key" drawn "$window" 200x15+108+40
    shot 3-rows
    result=$(tavrel identify "$port" 2>&1 || true)
    check "a second program cannot take the window's port ($result)" grep -q 'Порт занят' <<<"$result"
fi

finish "arm64 leg"
