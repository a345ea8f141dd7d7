#!/usr/bin/env bash
# The packages on this machine: packs the build tree with CPack, installs
# it with dpkg, looks words up with no --dict (the sample beside the
# library), verifies the installed systemd unit, installs a dictionary
# packed by packaging/dictionary-deb.sh and finds it chosen as every
# user's default with its supplement, then removes both and checks that
# nothing is left. Needs root and dpkg (exit 77, skipped, otherwise), and
# leaves a machine that has vokadic installed already alone.
#
#   tests/deploy/package_test.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "installing packages needs root"
for tool in dpkg dpkg-deb cpack; do command -v "$tool" >/dev/null || skip "$tool is missing"; done
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# Installed, or removed with its maintainer scripts' state left.
known() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "installed\|config-files"; }
for package in vokadic vokadic-dictionary-open; do
  known "$package" && skip "$package is installed on this machine already"
done

work=$(mktemp -d)
cleanup() {
  for package in vokadic-dictionary-open vokadic; do
    known "$package" && dpkg --purge "$package" >/dev/null 2>&1
  done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# $1 must hold $2.
expect() { case $1 in *"$2"*) echo "ok: $3" ;; *) fail "$3: no \"$2\" in:"; printf '%s\n' "$1" ;; esac; }

# A user with nothing of their own: no config, no data folder, no variable.
home=$work/home
mkdir -p "$home"
as_user() { env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@" 2>&1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(find "$work/cpack" -maxdepth 1 -name 'vokadic_*.deb')
[ -n "$deb" ] || { echo "no vokadic_*.deb in $work/cpack"; exit 1; }
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; exit 1; }

info=$(as_user vokadic --info)
expect "$info" "chosen by: the dictionary beside the library" "the sample is the default"
expect "$(as_user vokadic apple)" "苹果" "a lookup with no --dict"
expect "$(as_user vokadic 'Take off your coat')" "take off" "a phrase in its sentence"
expect "$(as_user pkg-config --modversion vokadic-text)" "$(sed -n 's/^project(vokadic VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" \
  "pkg-config finds libvokadic-text"
expect "$(as_user python3 -c 'import vokadic, sys; print(vokadic.__file__)')" "/usr/lib/python3/dist-packages/vokadic" \
  "the Python package imports"
for page in vokadic vokadic-server; do
  [ -f "/usr/share/man/man1/$page.1.gz" ] && echo "ok: man page $page" || fail "no man page of $page"
done
[ -e /usr/share/bash-completion/completions/vokadic-server ] && echo "ok: completion" || fail "no completion"
unit=/usr/lib/systemd/system/vokadic-server.service
if [ ! -f "$unit" ]; then
  fail "no systemd unit"
elif command -v systemd-analyze >/dev/null; then
  # --man=no: the man page is there, but man may not be.
  verified=$(systemd-analyze verify --man=no "$unit" 2>&1) && [ -z "$verified" ] &&
    echo "ok: the installed unit verifies" || fail "systemd-analyze verify: $verified"
fi

# A dictionary pair of our own, packed as the open dictionary is.
for part in main supplement; do
  mkdir -p "$work/$part"
  as_user vokadic-build -q -o "$work/$part" "$here/$part.vokadic" >/dev/null
done
dictionary_deb=$("$root/packaging/dictionary-deb.sh" --dict "$work/main" --supplement "$work/supplement" \
  --out "$work/dictionary" --version 0.0.1-1)
dpkg -i "$dictionary_deb" >"$work/dpkg-dictionary.log" 2>&1 || { cat "$work/dpkg-dictionary.log"; exit 1; }
info=$(as_user vokadic --info)
expect "$info" "chosen by: the system data folder" "the packaged dictionary is the default"
expect "$info" "/usr/share/vokadic/dictionary/extra" "its supplement is stacked"
expect "$(as_user vokadic replica)" "副本" "a word of the packaged dictionary"
expect "$(as_user vokadic balancer)" "平衡器" "a word of its supplement"
# A user's own choice still comes first.
expect "$(as_user env VOKADIC_DICT="$build/lib" vokadic --info)" "chosen by: VOKADIC_DICT" "VOKADIC_DICT wins"

dpkg -r vokadic-dictionary-open >/dev/null 2>&1
expect "$(as_user vokadic --info)" "chosen by: the dictionary beside the library" "removed, the sample again"
[ ! -e /usr/share/vokadic/dictionary ] && echo "ok: the dictionary is gone" || fail "/usr/share/vokadic/dictionary is left"
dpkg -r vokadic >/dev/null 2>&1
dpkg --purge vokadic >/dev/null 2>&1
known vokadic && fail "dpkg still knows vokadic after --purge"
left=$(ls -d /usr/bin/vokadic* /usr/lib/*/libvokadic* /usr/lib/libvokadic* /usr/lib/python3/dist-packages/vokadic "$unit" 2>/dev/null || true)
[ -z "$left" ] && echo "ok: removed whole" || fail "left after dpkg -r: $left"

((failures == 0)) || { echo "$failures failed"; exit 1; }
echo "all passed"
