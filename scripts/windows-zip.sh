#!/usr/bin/env bash
# Makes vokadic-windows.zip: the 32-bit Windows DLL, the console host and
# the dictionary window, the sample dictionary's twelve files beside the
# DLL (where it looks for them), and the notices.
#
#   scripts/windows-zip.sh [--no-build] [BUILD_DIR [OUT.zip]]
#
# BUILD_DIR is a Linux build with the Windows cross-build in it (default
# build; configured with VOKADIC_WINDOWS=ON when missing); the zip is
# written to OUT.zip (default BUILD_DIR/vokadic-windows.zip). Without
# --no-build the DLL, the programs and the dictionary are built first.
# Every file in the zip carries the last commit's time, so that the same
# sources make the same zip.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_first=1
if [ "${1:-}" = "--no-build" ]; then
  build_first=0
  shift
fi
build=${1:-$root/build}
out=${2:-$build/vokadic-windows.zip}
folder_name=vokadic-windows
data_names=(S Z E O 1 9 P Y 8 V N X)

if ((build_first)); then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DVOKADIC_WINDOWS=ON >/dev/null
  cmake --build "$build" --target vokadic_windows vokadic_dictionary -j "${VOKADIC_JOBS:-4}" >/dev/null
fi

windows_bin=$build/windows/bin
dict=$build/lib
files=("$windows_bin/vokadic.dll" "$windows_bin/vokadic.exe" "$windows_bin/vokadic-window.exe")
for name in "${data_names[@]}"; do files+=("$dict/VOKADIC$name.DAT"); done
for file in "${files[@]}"; do
  [ -f "$file" ] || { echo "windows-zip: $file is missing (build first)" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/$folder_name
mkdir "$folder"
cp "${files[@]}" "$folder/"
cp "$root/LICENSE" "$root/NOTICE" "$folder/"
# Notepad wants CR LF.
sed 's/$/\r/' >"$folder/README.txt" <<'README'
vokadic for Windows
===================

An English-Chinese dictionary engine as a 32-bit Windows DLL, with two
programs that use it. Keep all the files of this folder together: the
programs load vokadic.dll from their own folder, and the DLL reads its
dictionary, the twelve VOKADIC?.DAT files, from its own folder.

vokadic-window.exe
  The dictionary window. Type a word, a phrase or a Chinese word and press
  Enter. The word list shows the headwords around it; click one to look it
  up. Click a related phrase to follow it; Back returns.

vokadic.exe
  The console host:
    vokadic apple                  a headword's entry
    vokadic "Take off your coat"   the first word in its sentence
    vokadic --whole "look after"   the whole text as one phrase
    vokadic --related take         the entry, then the phrases of the word
    vokadic next apple             the headword after apple (prev: before)
    vokadic page --half 3 apple    three headwords on either side
    vokadic -                      one request per line of standard input
  It writes UTF-8 (a console is switched to the UTF-8 code page).
  vokadic --help lists the options.

For programs: vokadic.dll exports one function, SearchWords (stdcall),
taking and giving GB2312 text. Its header, vokadic.h, and the
documentation come with the sources.

The files here are under the MIT License (LICENSE); NOTICE says what
else applies to dictionaries built from other sources.
README

# A fixed time for every file: the last commit's, else the sources' newest.
stamp=$(git -C "$root" log -1 --format=%cI 2>/dev/null || date -u -r "$root/LICENSE" +%FT%TZ)
find "$folder" -exec touch -d "$stamp" {} +

mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
rm -f "$out"
(cd "$stage" && find "$folder_name" | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$out")
echo "$out"
