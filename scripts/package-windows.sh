#!/usr/bin/env bash
# Makes dist/tavrel-configurator-VERSION-win64.zip from the Windows build
# (scripts/build.sh windows, run first): the window and the command-line tool
# with every DLL and plugin they load, Qt's Russian translations and a short
# README. Unpacked anywhere, it runs with nothing else installed.
# Beside it dist/tavrel-configurator-VERSION-win64-setup.exe installs the same
# files with a Start menu entry, the .tvr file type and an uninstaller
# (scripts/make-installer.sh, packaging/windows/installer.nsi).
# Prints the installer's path, then the zip's as the last line.
#
# The simulated device (tavrel-devsim) plays the device on a Unix
# pseudo-terminal and is not part of the Windows package.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh windows >&2
kit=$(bash scripts/windows-kit.sh | tail -n 1)
version=$(sed -n 's/^project(TavrelConfigurator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=tavrel-configurator-$version-win64
root=build-windows/package
dir=$root/$name
rm -rf "$root"
mkdir -p "$dir/platforms" "$dir/styles" "$dir/translations" dist

cp build-windows/bin/tavrel-configurator.exe build-windows/bin/tavrel.exe "$dir/"
cp "$kit/plugins/platforms/qwindows.dll" "$dir/platforms/"
cp "$kit/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
cp "$kit/translations/qtbase_ru.qm" "$dir/translations/"

# The DLLs the programs and plugins import, and theirs in turn, from the kit
# and the compiler's runtime; the system's own DLLs are left to the system.
gxx=x86_64-w64-mingw32-g++-posix
search=("$kit/bin"
        "$(dirname "$("$gxx" -print-file-name=libstdc++-6.dll)")"
        "$(dirname "$("$gxx" -print-file-name=libwinpthread-1.dll)")")
queue=("$dir"/*.exe "$dir"/platforms/*.dll "$dir"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$dir/$dll" ] && continue
        for d in "${search[@]}"; do
            if [ -f "$d/$dll" ]; then
                cp "$d/$dll" "$dir/"
                queue+=("$dir/$dll")
                break
            fi
        done
    done
done

# Qt finds its plugins and translations beside the programs.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$dir/qt.conf"

# The README in both languages, with Windows line ends; the byte order mark
# lets every editor see UTF-8.
{
    printf '\xef\xbb\xbf'
    sed "s/@VERSION@/$version/g" packaging/windows/README.txt | sed 's/$/\r/'
} >"$dir/README.txt"

zip=dist/$name.zip
rm -f "$zip"
(cd "$root" && zip -q -r -X "../../$zip" "$name")
bash scripts/make-installer.sh "$dir" "$version" "dist/$name-setup.exe" | sed "s|^$PWD/||"
echo "$zip"
