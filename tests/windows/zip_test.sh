#!/usr/bin/env bash
# scripts/windows-zip.sh's zip: what it holds, that it is the same bytes
# when made twice, that its programs need only system DLLs, and that
# vokadic.exe unzipped and run from its folder under Wine answers as the
# Linux host does.
#
#   zip_test.sh SOURCE_DIR BUILD_DIR LINUX_VOKADIC RUN_WINE PREFIX
set -euo pipefail

root=$1 build=$2 linux=$3 prefix=$5
run_wine=$(realpath "$4")
skip=77
for tool in wine zip unzip; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit $skip; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL $*"; failed=1; }

"$root/scripts/windows-zip.sh" --no-build "$build" "$work/first.zip" >/dev/null
"$root/scripts/windows-zip.sh" --no-build "$build" "$work/second.zip" >/dev/null
cmp -s "$work/first.zip" "$work/second.zip" || fail "the zip differs when made again"

expected=$(printf '%s\n' vokadic-windows/ vokadic-windows/LICENSE vokadic-windows/NOTICE \
  vokadic-windows/README.txt vokadic-windows/VOKADIC{1,8,9,E,N,O,P,S,V,X,Y,Z}.DAT \
  vokadic-windows/vokadic-window.exe vokadic-windows/vokadic.dll vokadic-windows/vokadic.exe |
  LC_ALL=C sort)
listed=$(unzip -Z1 "$work/first.zip" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the zip holds: $(echo "$listed" | tr '\n' ' ')"

unzip -q "$work/first.zip" -d "$work/unzipped"
folder=$work/unzipped/vokadic-windows
grep -q $'\r$' "$folder/README.txt" || fail "README.txt has no CR LF line breaks"
cmp -s "$folder/LICENSE" "$root/LICENSE" || fail "LICENSE is not the repository's"

# Only the system's DLLs: a MinGW runtime DLL would be missing on a
# user's machine.
objdump=$(command -v i686-w64-mingw32-objdump || true)
if [ -n "$objdump" ]; then
  for program in vokadic.dll vokadic.exe vokadic-window.exe; do
    others=$("$objdump" -p "$folder/$program" | awk '/DLL Name:/ { print $3 }' |
      grep -viE '^(kernel32|user32|gdi32|shell32|msvcrt)\.dll$' || true)
    [ -z "$others" ] || fail "$program imports $others"
  done
fi

# Run from the unzipped folder, by a relative path, as a user would.
ask() {  # options... ; requests on standard input
  (cd "$folder" && "$run_wine" "$prefix" ./vokadic.exe "$@" -)
}
printf 'apple\nTake off your coat\n人民\nxyzzyq\n' >"$work/requests"
ask --related <"$work/requests" >"$work/windows" || true
"$linux" --dict "$build/lib" --related - <"$work/requests" |
  sed -e 's/^\(No entry for ".*"\.\) Nearest headwords:$/\1/' -e '/^  [^ ]/d' >"$work/linux" || true
if ! cmp -s "$work/linux" "$work/windows"; then
  fail "the unzipped vokadic.exe answers otherwise (- Linux, + Windows):"
  diff -u "$work/linux" "$work/windows" | head -30 || true
fi
[ "$failed" = 0 ] && echo "ok   the zip: $(echo "$listed" | wc -l) entries, made alike twice, answers as on Linux"
exit $failed
