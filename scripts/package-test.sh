#!/usr/bin/env bash
# Checks the Debian package with Debian's own tools and as a user would use
# it: lintian, the desktop entry and AppStream validators; then installs it,
# runs the installed programs, asks the desktop which type a .tvr file is and
# what opens it, and removes it again, checking that nothing is left behind.
# Run as root (it installs packages), after scripts/package.sh:
#
#   scripts/package-test.sh [PACKAGE.deb]      default: the one in dist/
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-}
if [ -z "$deb" ]; then
    debs=(dist/tavrel-configurator_*_amd64.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
        { echo "expected one package in dist/, found: ${debs[*]}" >&2; exit 1; }
    deb=${debs[0]}
fi
deb=$(realpath "$deb")
echo "== $deb"

# The tools of the checks.
TOOLS=(lintian desktop-file-utils appstream xdg-utils libfile-mimeinfo-perl libglib2.0-bin
    shared-mime-info man-db)
missing=()
for p in "${TOOLS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

work=$(mktemp -d /tmp/tavrel-package-test.XXXXXX)
sim=
cleanup() {
    [ -n "$sim" ] && kill "$sim" 2>/dev/null && wait "$sim" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "-- $*"; }

step "lintian"
lintian --fail-on error,warning --display-info --show-overrides "$deb"

step "desktop entry and AppStream metainfo"
dpkg-deb -x "$deb" "$work/root"
desktop=$(find "$work/root/usr/share/applications" -name '*.desktop')
metainfo=$(find "$work/root/usr/share/metainfo" -name '*.metainfo.xml')
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
app=$(basename "$desktop")

step "install"
name=$(dpkg-deb -f "$deb" Package)
if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then
    DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq "$name" >/dev/null
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
dpkg -L "$name" >"$work/files"

step "the installed programs"
export PATH=/usr/bin:/bin
cd "$work"
tavrel --help >/dev/null
for page in tavrel tavrel-devsim tavrel-configurator; do
    man -w "$page"
    LANGUAGE= LC_ALL= LANG=ru_RU.UTF-8 man -L ru -w "$page" | grep -q '/ru/' ||
        fail "no Russian manual page $page"
done
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY tavrel-configurator --version)" = \
    "tavrel-configurator $(dpkg-deb -f "$deb" Version)" ] || fail "tavrel-configurator --version"
[ "$(tavrel --version)" = "tavrel $(dpkg-deb -f "$deb" Version)" ] || fail "tavrel --version"
[ "$(tavrel-devsim --program-version)" = "tavrel-devsim $(dpkg-deb -f "$deb" Version)" ] ||
    fail "tavrel-devsim --program-version"

tavrel-devsim --version 7 --link "$work/ttySIM0" >"$work/devsim.out" 2>&1 &
sim=$!
for _ in $(seq 100); do [ -s "$work/devsim.out" ] && break; sleep 0.1; done
port=$(head -n1 "$work/devsim.out")
[ -n "$port" ] || fail "the simulated device gave no port"
[ "$(tavrel identify "$port")" = "version 7" ] || fail "tavrel identify"
tavrel read "$port" "$work/car.tvr"
[ "$(head -c3 "$work/car.tvr" | od -An -tx1 | tr -d ' ')" = "ffff01" ] || fail "tavrel read"
[ "$(stat -c %s "$work/car.tvr")" = 155 ] || fail "tavrel read: size"

# The window on the offscreen platform, until it has shown itself and waits.
QT_QPA_PLATFORM=offscreen TAVREL_BENCH_IDLE=1 timeout 60 \
    tavrel-configurator --port "$port" >"$work/idle.out"
grep -q '^idle ' "$work/idle.out" || fail "the configurator did not reach idle"

step "completion in bash, zsh and fish"
# Each shell finds it where it looks for a program's completion, and it
# completes a command from the installed tool.
for program in tavrel tavrel-devsim; do
    bash --norc -c "source /usr/share/bash-completion/completions/$program && complete -p $program" |
        grep -q -- '-F _tavrel' || fail "bash completion of $program"
    [ -f "/usr/share/fish/vendor_completions.d/$program.fish" ] || fail "fish completion of $program"
done
got=$(cd "$work" && bash --norc -c 'source /usr/share/bash-completion/completions/tavrel
    COMP_WORDS=(tavrel mon); COMP_CWORD=1; COMP_LINE="tavrel mon"; COMP_POINT=10
    _tavrel; echo "${COMPREPLY[*]}"')
[ "$got" = monitor ] || fail "bash completion of tavrel mon: $got"
[ -f /usr/share/zsh/vendor-completions/_tavrel ] || fail "zsh completion"
if command -v zsh >/dev/null; then
    zsh -f -c 'fpath=(/usr/share/zsh/vendor-completions $fpath); autoload -U compinit
        compinit -u -D; [[ $_comps[tavrel] == _tavrel && $_comps[tavrel-devsim] == _tavrel ]]' ||
        fail "zsh does not find the completion of tavrel"
fi
if command -v fish >/dev/null; then
    # Without the user's configuration (--no-config would leave out the
    # vendors' completions as well).
    got=$(cd "$work" && XDG_CONFIG_HOME="$work/fish-config" XDG_DATA_HOME="$work/fish-data" \
        fish -c 'complete -C "tavrel --lang ru mon"')
    [ "$got" = monitor ] || fail "fish completion of tavrel --lang ru mon: $got"
fi

step "the .tvr file type and what opens it"
type=$(sed -n 's/^MimeType=\([^;]*\);.*/\1/p' "$desktop")
cp "$work/car.tvr" "$work/no-extension"
for f in car.tvr no-extension; do
    got=$(xdg-mime query filetype "$work/$f")
    echo "$f: $got"
    [ "$got" = "$type" ] || fail "xdg-mime query filetype $f gave $got, not $type"
done
got=$(xdg-mime query default "$type")
echo "default for $type: $got"
[ "$got" = "$app" ] || fail "xdg-mime query default gave $got, not $app"
gio mime "$type" | tee "$work/gio.out"
grep -q "^Default application for .*: $app\$" "$work/gio.out" || fail "gio mime"
for size in 16x16 48x48 256x256 scalable; do
    ls /usr/share/icons/hicolor/$size/apps/tavrel-configurator.* >/dev/null
done

step "remove"
DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq "$name" >/dev/null
left=0
while read -r path; do
    [ -e "$path" ] || continue
    # A folder that other packages share stays.
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
        continue
    fi
    echo "left behind: $path" >&2
    left=1
done <"$work/files"
[ $left -eq 0 ] || fail "files left behind after remove --purge"
got=$(xdg-mime query filetype "$work/car.tvr")
[ "$got" != "$type" ] || fail "the file type outlived the package"
grep -rqs "$app" /usr/share/applications/mimeinfo.cache && fail "the desktop entry outlived the package"
echo "package test passed"
