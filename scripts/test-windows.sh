#!/usr/bin/env bash
# The Windows leg of the tests, run from Linux:
#   1. the Windows kit (scripts/windows-kit.sh; built when missing, then cached)
#   2. the Windows build (build-windows/) and the Linux simulated device (build/)
#   3. a fresh private Wine prefix, headless
#   4. the Windows test suite under Wine on Qt's offscreen platform
#   5. the zip of scripts/package-windows.sh unpacked into the prefix, and its
#      tavrel.exe end to end against tavrel-devsim on a pseudo-terminal that
#      the prefix knows as COM7
#   6. its window tavrel-configurator.exe under Xvfb: shown, connected, read;
#      screenshots in build-windows/screens/
# Prints how long each stage took. Exit status 0 when everything passed.
set -Eeuo pipefail
# A step that fails ends the leg: say which one, since its own output may be
# silenced.
trap 'echo "test-windows.sh: line $LINENO failed (exit $?): $BASH_COMMAND"' ERR
cd "$(dirname "$0")/.."
repo=$PWD

. scripts/leg-steps.sh

stage "Windows kit"
kit=$(bash scripts/windows-kit.sh | tail -n 1)

stage "Windows build"
bash scripts/build.sh windows

stage "Linux build (the simulated device)"
bash scripts/build.sh release >/dev/null
devsim_exe=$repo/build/bin/tavrel-devsim

stage "Wine prefix"
work=$(mktemp -d /tmp/tavrel-wine.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    WINEPREFIX=$work/prefix wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono, no Gecko, no menu entries: nothing that asks or installs.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 # stays up between the many short programs below
wineboot -i >/dev/null 2>&1
# Tahoma, the forms' font, among the system's fonts, as on every Windows (a
# fresh prefix's font folder is empty): from Debian's Wine fonts.
tahoma=$(dpkg -L fonts-wine | grep '/tahoma\.ttf$')
cp "$tahoma" "$(dirname "$tahoma")/tahomabd.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
# A Russian Windows, as the texts checked below are (Wine takes the user's
# language from LANG); English is tried once by itself at the end to end
# stage.
export LANG=ru_RU.UTF-8
# Headless: windows go to Wine's null display driver. Without a driver the
# desktop process dies on the first window, and every program after it waits
# for a desktop that never comes.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null </dev/null
wineserver -k >/dev/null 2>&1 # the desktop started by wineboot had no driver
wineserver -w >/dev/null 2>&1
wineserver -p >/dev/null 2>&1
# A program that a test starts also starts the desktop process when none is
# running, and that process keeps the test's output open until it ends of
# itself, long after the test: ctest waits for it, about 20 s a test. A
# program left running all along keeps one desktop up, started here with
# its output elsewhere.
keep_desktop() {
    wine notepad.exe </dev/null >/dev/null 2>&1 &
    pids+=($!)
    # Up when this prefix's desktop process runs (another prefix may have one).
    local pid
    for _ in $(seq 200); do
        for pid in $(pgrep -f 'explorer.exe /desktop'); do
            grep -qzx "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && return 0
        done
        sleep 0.1
    done
    echo "Wine's desktop did not start" >&2
    return 1
}
keep_desktop

stage "Windows test suite"
gxx=x86_64-w64-mingw32-g++-posix
# Every fresh prefix maps drive Z: to the root: the Windows name of a Linux
# path needs no Wine program (one more start that can fail or stall).
winpath() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}
WINEPATH="$(winpath "$kit/bin");$(winpath "$(dirname "$("$gxx" -print-file-name=libstdc++-6.dll)")")"
WINEPATH+=";$(winpath "$(dirname "$("$gxx" -print-file-name=libwinpthread-1.dll)")")"
export WINEPATH
QT_QPA_PLATFORM=offscreen ctest --test-dir build-windows --output-on-failure --timeout 300 ||
    failures=$((failures + 1))
unset WINEPATH

stage "package"
zip=$(bash scripts/package-windows.sh 2>/dev/null | tail -n 1)
setup=$repo/${zip%.zip}-setup.exe
staged=$repo/build-windows/package/$(basename "$zip" .zip)
app=$WINEPREFIX/drive_c/tavrel
mkdir -p "$app"
unzip -q "$zip" -d "$app"
app=$(echo "$app"/tavrel-configurator-*-win64)
tavrel() { (cd "$app" && wine ./tavrel.exe "$@"); }

stage "end to end: tavrel.exe and the simulated device"
# One COM port for every device below: the registry maps COM7 to a link that
# each tavrel-devsim points at its own pseudo-terminal.
link=$work/device
state=$work/device.state
devsim_pid=
start_device() {
    stop_device
    rm -f "$link" # so that the wait below sees the new device's link
    "$devsim_exe" --link "$link" --state "$state" --verbose "$@" \
        >"$work/devsim.out" 2>>"$work/devsim.log" &
    devsim_pid=$!
    pids+=("$devsim_pid")
    for _ in $(seq 100); do
        [ -s "$work/devsim.out" ] && [ -e "$link" ] && return 0
        sleep 0.1
    done
    echo "tavrel-devsim did not start" >&2
    return 1
}
stop_device() {
    if [ -n "$devsim_pid" ]; then
        kill "$devsim_pid" 2>/dev/null || true
        wait "$devsim_pid" 2>/dev/null || true
        devsim_pid=
    fi
}
start_device --version 9
# COM123 as well, a number past 99 as USB serial adapters reach.
for port in COM7 COM123; do
    wine reg add 'HKLM\Software\Wine\Ports' /v "$port" /d "$link" /f >/dev/null </dev/null
done
wineserver -k >/dev/null 2>&1 # the next start makes the device COM7 and COM123
wineserver -w >/dev/null 2>&1
wineserver -p >/dev/null 2>&1
keep_desktop

out=$work/out
ports=$(tavrel ports)
echo "$ports" | sed 's/^/  ports: /'
check "ports lists COM7" grep -qx 'COM7' <<<"${ports//$'\r'/}"
check "ports lists COM123" grep -qx 'COM123' <<<"${ports//$'\r'/}"

has() { grep -q -- "$2" <<<"${1//$'\r'/}"; } # Windows ends lines with CR LF
result=$(tavrel identify COM7 2>&1 || true)
check "identify: version 9 ($result)" has "$result" 'version 9'

result=$(tavrel identify COM123 2>&1 || true)
check "identify COM123: version 9 ($result)" has "$result" 'version 9'

# A device's name as the file: refused before the device is asked, and no
# file of that name is made.
: >"$work/devsim.log"
result=$(tavrel read COM7 NUL 2>&1 || true)
check "read into NUL: refused as a device ($result)" has "$result" 'Это не обычный файл, а устройство'
check "read into NUL: the device was not asked" bash -c "! grep -q 'request:' '$work/devsim.log'"
check "read into NUL: no file NUL" test ! -e "$app/NUL" -a ! -e "$app/nul"

result=$(tavrel read COM7 'C:\read.tvr' 2>&1 || true)
check "read: saved ($result)" has "$result" '^сохранено: '
check "read: 155 bytes" test "$(stat -c %s "$WINEPREFIX/drive_c/read.tvr" 2>/dev/null)" = 155

result=$(tavrel show 'C:\read.tvr' 2>&1 || true)
check "show: the rows" has "$result" $'^B4\tin\t'

cp "$WINEPREFIX/drive_c/read.tvr" "$WINEPREFIX/drive_c/car.tvr"
tavrel set 'C:\car.tvr' B4 key a lshift >/dev/null 2>&1 || true
tavrel set 'C:\car.tvr' C2 out capslock invert >/dev/null 2>&1 || true
tavrel set 'C:\car.tvr' ibus2cdc on >/dev/null 2>&1 || true
result=$(tavrel show 'C:\car.tvr' 2>&1 || true)
check "set: B4 holds the key" has "$result" $'B4\tin\tKeyboard a and A + Left Shift'
check "set: C2 is an output" has "$result" $'C2\tout\tInvert Caps Lock'

result=$(tavrel write COM7 'C:\car.tvr' --verify 2>&1 || true)
check "write --verify: verified ($result)" has "$result" 'verified'
# Bytes 4 to 153: the device keeps the write's own checksum after them.
device_bytes() { head -c 150 "$state" | od -An -tx1 -v | tr -d ' \n'; }
file_bytes() { tail -c +5 "$WINEPREFIX/drive_c/${1:-car.tvr}" | head -c 150 | od -An -tx1 -v | tr -d ' \n'; }
check "the device's state holds what was written" test "$(device_bytes)" = "$(file_bytes)"
# The window reads it back below, bus packets and all, with its checksum
# byte changed: a reply without the write's checksum is proven only by a
# second, equal one, so the window waits for a quiet line between the two.
last=$(od -An -tu1 -j150 -N1 "$state" | tr -d ' ')
{
    head -c 150 "$state"
    printf "\\x$(printf %02x $((last ^ 255)))"
} >"$work/car.state"

# The device now passes bus data to the port after every reply and while
# idle: a read must still be proven and saved.
start_device --version 9
result=$(tavrel read COM7 'C:\bus.tvr' 2>&1 || true)
check "read while bus packets come in: saved ($result)" has "$result" '^сохранено: '
check "read while bus packets come in: the device's bytes" \
    test "$(file_bytes bus.tvr)" = "$(device_bytes)"

# Names that lead to no serial device are refused, and nothing is written.
before=$(md5sum <"$WINEPREFIX/drive_c/car.tvr")
result=$(tavrel identify 'C:\car.tvr' 2>&1 || true)
check "a file as the port: refused ($result)" has "$result" 'не является последовательным портом (это обычный файл)'
check "a file as the port: unchanged" test "$(md5sum <"$WINEPREFIX/drive_c/car.tvr")" = "$before"
result=$(tavrel identify 'C:\windows' 2>&1 || true)
check "a folder as the port: refused ($result)" has "$result" 'не является последовательным портом (это каталог)'
result=$(tavrel identify COM9 2>&1 || true)
check "no such port: the system's text, trimmed ($result)" has "$result" 'Не подключено: .*[^. ]$'
# On an English Windows the tool speaks English.
result=$(LANG=en_US.UTF-8 tavrel identify COM9 2>&1 || true)
check "English Windows: English texts ($result)" has "$result" '^tavrel: COM9: Not connected: '

# A device that never answers: the identify read gives up after its time-out.
# From a fresh state: the one written above passes bus data to the port, and
# a bus packet is an answer of sorts. A Wine program's start varies by a few
# hundred milliseconds: the medians of three identifies of each device are
# compared.
identify_ms() { # prints the time of one identify; its answer in $work/answer
    local t0 t1
    t0=$(date +%s%N)
    tavrel identify COM7 >"$work/answer" 2>&1 || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}
median_identify_ms() { # the median of three
    local a b c
    a=$(identify_ms)
    b=$(identify_ms)
    c=$(identify_ms)
    printf '%s\n' "$a" "$b" "$c" | sort -n | sed -n 2p
}
rm -f "$state"
start_device --silent
silent_ms=$(median_identify_ms)
result=$(cat "$work/answer")
start_device --version 9
normal_ms=$(median_identify_ms)
extra_ms=$((silent_ms - normal_ms))
echo "  silent device: ${silent_ms} ms, answering device: ${normal_ms} ms, difference ${extra_ms} ms"
check "silent device: refused as a wrong reply ($result)" has "$result" 'не правильный отклик'
check "silent device: about the read time-out (500 ms) longer" test "$extra_ms" -ge 300 -a "$extra_ms" -le 1500

# A reply cut short: the file is not written.
start_device --short 100
result=$(tavrel read COM7 'C:\short.tvr' 2>&1 || true)
check "short reply: an error ($result)" has "$result" 'Ошибка при считывании'
check "short reply: no file written" test ! -e "$WINEPREFIX/drive_c/short.tvr"

# A port held by another program: the window, connected (below); it reads
# the configuration written above.
cp "$work/car.state" "$state"
start_device --version 9

stage "window under Xvfb"
shots=$repo/build-windows/screens
rm -rf "$shots"
mkdir -p "$shots"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
# Wine's desktop process, headless on the null driver, would keep the
# window off this display: a new server starts one on it, with the display's
# driver.
wineserver -k >/dev/null 2>&1
wineserver -w >/dev/null 2>&1
wineserver -p >/dev/null 2>&1
wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null </dev/null
(cd "$app" && exec wine ./tavrel-configurator.exe) >/dev/null 2>&1 &
window_pid=$!
pids+=("$window_pid")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tavrel Configurator$' | head -n 1 || true)
check "the window shows" test -n "$window"
shot() { import -window root "$shots/$1.png"; }
if [ -n "$window" ]; then
    # Client coordinates of the form's controls (the form's own layout): the
    # port box and the buttons in the group box at 344,298.
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
    sleep 2
    shot 1-start
    # The port box is editable: pick COM7 by typing it.
    click $((344 + 16 + 50)) $((298 + 16 + 10))
    xdotool key --window "$window" ctrl+a
    xdotool type --window "$window" 'COM7'
    : >"$work/devsim.log"
    click $((344 + 16 + 60)) $((298 + 43 + 12)) # Подключиться
    for _ in $(seq 50); do
        grep -q 'request: identify' "$work/devsim.log" && break
        sleep 0.1
    done
    sleep 1
    shot 2-connected
    check "connect: the device was asked for its version" grep -q 'request: identify' "$work/devsim.log"
    # However the port is spelled.
    for spelling in COM7 //./COM7 'COM7 ' '\\.\COM7' com7; do
        result=$(tavrel identify "$spelling" 2>&1 || true)
        check "a port held by another program is refused: \"$spelling\" ($result)" \
            has "$result" 'Не подключено: Порт занят'
    done
    click $((344 + 16 + 60)) $((298 + 97 + 12)) # Прочитать
    for _ in $(seq 50); do
        grep -q 'request: read' "$work/devsim.log" && break
        sleep 0.1
    done
    sleep 1
    shot 3-read-message
    check "read: the device was asked for its configuration" grep -q 'request: read' "$work/devsim.log"
    # Two equal replies prove this configuration; more requests mean that a
    # reply was not taken clean (bytes in front of it or right after it).
    echo "  read: $(grep -c 'request: read' "$work/devsim.log") request(s) for the window's read"
    # The message box: the other titled window. Its OK button sits at its
    # bottom right (the system's layout of a message box).
    box=
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$id" != "$window" ] && [ -n "$(xdotool getwindowname "$id" 2>/dev/null)" ] && box=$id
    done
    check "read: a message box reports it" test -n "$box"
    if [ -n "$box" ]; then
        title=$(xdotool getwindowname "$box" 2>/dev/null || true)
        check "read: the box reports success ($title)" test "$title" = 'Успех'
        [ "$title" = 'Успех' ] || tail -n 20 "$work/devsim.log" | sed 's/^/  device: /' | cut -c1-120
        eval "$(xdotool getwindowgeometry --shell "$box")"
        xdotool mousemove --window "$box" $((WIDTH - 50)) $((HEIGHT - 23)) click 1
        for _ in $(seq 100); do
            xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
            sleep 0.1
        done
        check "read: OK closes the message box" \
            bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable"
    fi
    sleep 1
    shot 4-rows
fi

stage "installer"
# The window of the zip goes first: the one started through the file type
# below is then the only one.
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
reg_value() { # reg_value KEY NAME: the value's data ("" for the default), empty when absent
    local args=(/v "$2")
    [ -z "$2" ] && args=(/ve)
    { wine reg query "$1" "${args[@]}" </dev/null 2>/dev/null || true; } | tr -d '\r' |
        sed -n 's/^    .*REG_[A-Z_]*    //p' | head -n 1
}
reg_has() { wine reg query "$1" </dev/null >/dev/null 2>&1; }
unix_path() { winepath -u "$1" 2>/dev/null; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\TavrelConfigurator'
classes='HKCU\Software\Classes'
version=${setup##*/tavrel-configurator-}
version=${version%-win64-setup.exe}
check "the installer is made beside the zip" test -f "$setup"
path_before=$(reg_value 'HKCU\Environment' Path)
# An older version's installer, of the same files and one that the newer
# version no longer has.
old_stage=$work/old-stage
cp -r "$staged" "$old_stage"
echo old >"$old_stage/obsolete.txt"
old_setup=$(bash scripts/make-installer.sh "$old_stage" 0.9.0 \
    "$work/tavrel-configurator-0.9.0-win64-setup.exe" zlib 2>/dev/null)
# Wine runs every program as an administrator's elevated one, for which the
# installer installs for all users (tried at the end): /CurrentUser keeps
# the install to the user, as a Windows user's plain start does.
# The installer speaks the language of Windows' own interface, which Wine
# takes from LC_ALL (LANG, which Qt reads itself, does not reach it here):
# a Russian one first, an English one for all users at the end.
LC_ALL=ru_RU.UTF-8 wine "$old_setup" /S /CurrentUser </dev/null >/dev/null 2>&1
check "older version: installed" test "$(reg_value "HKCU\\$uninstall_key" DisplayVersion)" = 0.9.0
LC_ALL=ru_RU.UTF-8 wine "$setup" /S /CurrentUser /AddToPath </dev/null >/dev/null 2>&1
location=$(reg_value "HKCU\\$uninstall_key" InstallLocation)
installed=$(unix_path "$location")
echo "  installed into $location"
check "installed over the older version: $version" \
    test "$(reg_value "HKCU\\$uninstall_key" DisplayVersion)" = "$version"
check "installed for the user, into the user's programs folder" \
    bash -c "[[ '$location' == *'\\AppData\\Local\\Programs\\Tavrel Configurator' ]]"
check "the older version's own file is gone" test ! -e "$installed/obsolete.txt"
check "the files are those of the zip" \
    diff -r -x uninstall.exe "$staged" "$installed"
check "an uninstaller beside them" test -f "$installed/uninstall.exe"
appdata=$(unix_path "$(wine cmd /c 'echo %APPDATA%' </dev/null 2>/dev/null | tr -d '\r')")
shortcut="$appdata/Microsoft/Windows/Start Menu/Programs/Tavrel Configurator.lnk"
check "the Start menu entry" test -f "$shortcut"
progid=$(reg_value "$classes\\.tvr" '')
check "the file type .tvr: $progid" test "$progid" = Tavrel.Configuration
# reg query prints in the console's code page: exported, the key is UTF-16.
wine reg export "$classes\\$progid" "$(winpath "$work/type.reg")" /y </dev/null >/dev/null 2>&1 || true
type_name=$(iconv -f UTF-16 -t UTF-8 "$work/type.reg" 2>/dev/null | tr -d '\r' |
    sed -n 's/^@="\(.*\)"$/\1/p' | head -n 1)
check "the file type's name in the installer's language: $type_name" \
    test "$type_name" = 'Конфигурация Tavrel'
check "the file type's icon" \
    test "$(reg_value "$classes\\$progid\\DefaultIcon" '')" = "$location\\tavrel-configurator.exe,0"
command=$(reg_value "$classes\\$progid\\shell\\open\\command" '')
check "the file type opens the configurator: $command" \
    test "$command" = "\"$location\\tavrel-configurator.exe\" \"%1\""
for value in DisplayName:'Tavrel Configurator' Publisher:'Tavrel Configurator developers' \
    DisplayIcon:"$location\\tavrel-configurator.exe,0" \
    UninstallString:"\"$location\\uninstall.exe\""; do
    check "the uninstall entry's ${value%%:*}" \
        test "$(reg_value "HKCU\\$uninstall_key" "${value%%:*}")" = "${value#*:}"
done
size=$(reg_value "HKCU\\$uninstall_key" EstimatedSize)
check "the uninstall entry's size: $((size)) KB" test "$((size))" -ge "$(du -sk "$staged" | cut -f1)"
check "tavrel.exe's folder on the user's PATH" \
    bash -c "[[ ';$(reg_value 'HKCU\Environment' Path);' == *';$location;'* ]]"

result=$(wine "$installed/tavrel.exe" --version </dev/null 2>&1 || true)
check "installed tavrel.exe --version: $result" has "$result" "^tavrel $version\$"
result=$(wine "$installed/tavrel.exe" show 'C:\car.tvr' </dev/null 2>&1 || true)
check "installed tavrel.exe shows a file" has "$result" $'B4\tin\tKeyboard a and A + Left Shift'

# A double click runs the file type's command with the file for %1 (Wine's
# own shell does not look at the user's classes, so the test does).
program=${command%\" \"%1\"}
program=${program#\"}
(exec wine "$program" 'C:\car.tvr') >/dev/null 2>&1 &
window_pid=$!
pids+=("$window_pid")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tavrel Configurator$' | head -n 1 || true)
check "the file type's command opens the window" test -n "$window"
box=
for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
        [ "$id" != "$window" ] && [ -n "$(xdotool getwindowname "$id" 2>/dev/null)" ] && box=$id
    done
    [ -n "$box" ] && break
    sleep 0.1
done
title=$(xdotool getwindowname "$box" 2>/dev/null || true)
# "Конфигурация загружена успешно" under the program's name; a failed load
# says "Ошибка при загрузке конфигурации" in its title.
check "the window loads the file ($title)" test "$title" = tavrel-configurator
if [ -n "$box" ]; then
    # OK, the box's default button; the rows are drawn once it is closed.
    xdotool key Return
    for _ in $(seq 100); do
        xwininfo -id "$box" 2>/dev/null | grep -q IsViewable || break
        sleep 0.1
    done
    sleep 1
fi
shot 5-opened-by-file-type
# Its rows are those that the window read from the device above, from the
# same configuration: the left column of rows, above the port group, is
# the same picture.
crop() { convert "$shots/$1.png" -crop 300x420+$(($2 + 8))+$(($3 + 40)) +repage "$work/$1-rows.png"; }
eval "$(xdotool getwindowgeometry --shell "$window")"
crop 4-rows "$X" "$Y"
crop 5-opened-by-file-type "$X" "$Y"
check "the window shows the file's rows" \
    test "$(compare -metric AE "$work/4-rows-rows.png" "$work/5-opened-by-file-type-rows.png" /dev/null 2>&1)" = 0
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true

# The uninstall entry's command, silently: the uninstaller copies itself out
# of the folder and goes on from there, so the test waits for its work.
quiet=$(reg_value "HKCU\\$uninstall_key" QuietUninstallString)
check "the quiet uninstall command: $quiet" test "$quiet" = "\"$location\\uninstall.exe\" /S"
wine "$location\\uninstall.exe" /S </dev/null >/dev/null 2>&1
for _ in $(seq 100); do
    [ ! -e "$installed" ] && ! reg_has "HKCU\\$uninstall_key" && break
    sleep 0.2
done
check "uninstalled: no folder" test ! -e "$installed"
check "uninstalled: no Start menu entry" test ! -e "$shortcut"
check "uninstalled: no file type" bash -c "! wine reg query '$classes\\.tvr' </dev/null >/dev/null 2>&1"
check "uninstalled: no ProgID" bash -c "! wine reg query '$classes\\Tavrel.Configuration' </dev/null >/dev/null 2>&1"
check "uninstalled: no uninstall entry" bash -c "! wine reg query 'HKCU\\$uninstall_key' </dev/null >/dev/null 2>&1"
check "uninstalled: the PATH as it was" test "$(reg_value 'HKCU\Environment' Path)" = "$path_before"
check "uninstalled: the user's file stays" test -f "$WINEPREFIX/drive_c/car.tvr"

# Started as an administrator (as Wine starts everything): for all users.
LC_ALL=en_US.UTF-8 wine "$setup" /S </dev/null >/dev/null 2>&1
location=$(reg_value "HKLM\\$uninstall_key" InstallLocation)
check "as administrator: for all users, into Program Files ($location)" \
    bash -c "[[ '$location' == *'\\Program Files\\Tavrel Configurator' ]] && [ -f '$(unix_path "$location")/tavrel-configurator.exe' ]"
check "as administrator: the file type for all users" \
    test "$(reg_value 'HKLM\Software\Classes\.tvr' '')" = Tavrel.Configuration
check "as administrator: the file type's name on an English Windows" \
    test "$(reg_value 'HKLM\Software\Classes\Tavrel.Configuration' '')" = 'Tavrel configuration'
check "as administrator: nothing in the user's classes" bash -c "! wine reg query '$classes\\.tvr' </dev/null >/dev/null 2>&1"
wine "$location\\uninstall.exe" /S </dev/null >/dev/null 2>&1
for _ in $(seq 100); do
    ! reg_has "HKLM\\$uninstall_key" && break
    sleep 0.2
done
check "as administrator: uninstalled" \
    bash -c "! wine reg query 'HKLM\\$uninstall_key' </dev/null >/dev/null 2>&1 && [ ! -e '$(unix_path "$location")' ]"

finish "Windows leg"
