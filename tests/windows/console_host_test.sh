#!/usr/bin/env bash
# vokadic.exe under Wine against the Linux vokadic, on the sample
# dictionary: each table row below is one batch of requests, sent to both
# hosts with the same options; their answers must match byte for byte.
#
#   console_host_test.sh SAMPLE_SOURCE LINUX_VOKADIC LINUX_DICT WINDOWS_BIN RUN_WINE PREFIX
#
# The Windows host is given a folder of its own holding vokadic.exe,
# vokadic.dll and the dictionary's twelve files, as a user unpacks them.
# The Linux host's suggestions for a miss have no Windows counterpart, so
# its miss lines are compared without them. Code page 936 writes
# characters that GB2312 lacks (蘋), which vokadic.exe refuses.
set -euo pipefail

source_file=$1 linux=$2 dict=$3 windows_bin=$4 prefix=$6
run_wine=$(realpath "$5")
skip=77
command -v wine >/dev/null || { echo "wine is not installed: skipped"; exit $skip; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Chinese command-line arguments reach the program only under a Chinese
# UTF-8 Unix locale.
LOCPATH=$("$(dirname "$0")/chinese-locale.sh" "$work/locale") || {
  echo "cannot make the zh_CN.UTF-8 locale (install locales): skipped"; exit $skip; }
[ -z "$LOCPATH" ] || export LOCPATH
folder=$work/vokadic
mkdir "$folder"
cp "$windows_bin/vokadic.exe" "$windows_bin/vokadic.dll" "$dict"/VOKADIC?.DAT "$folder/"

# The keys of one section of the sample source.
keys() { awk -F'\t' -v s="[$1]" '/^\[/ { on = ($0 == s); next } on && NF > 1 && !/^#/ { print $1 }' "$source_file"; }
keys words >"$work/words"
keys phrases >"$work/phrases"
keys chinese >"$work/chinese"
awk '{ print toupper(substr($0, 1, 1)) substr($0, 2) }' "$work/words" >"$work/capitalized"
awk '{ print $0 "s" }' "$work/words" >"$work/plurals"
awk '{ print $0 " now and then" }' "$work/phrases" >"$work/sentences"
awk '{ print toupper(substr($0, 1, 1)) substr($0, 2) "." }' "$work/phrases" >"$work/phrase-sentences"
awk '{ print $0 "的事" }' "$work/chinese" >"$work/chinese-sentences"
awk 'NR % 5 == 1' "$work/words" >"$work/every-fifth"
# Misses, text the engine cleans, and literal readings of a phrase.
printf '%s\n' xyzzyq '  apple  ' '"apple!"' 'Take off your coat' 'in two weeks' \
  'the same thing' '' 'a lot of people' 'at home apple' 'in fact bags' 'at home.' >"$work/odd"

# options | input lists
cases=(
  "|words capitalized plurals phrases sentences chinese chinese-sentences odd"
  "--related|words phrases chinese odd"
  "--whole|phrases phrase-sentences chinese words"
  "next|words capitalized chinese"
  "prev|words chinese"
  "next --translate --related|every-fifth chinese"
  "prev --translate|every-fifth"
  "page --half 3|every-fifth capitalized chinese odd"
  "page|odd"
  "next --phrases|every-fifth"
  "page --phrases --half 20|every-fifth"
)

# The Linux host's miss without its suggestions: "No entry for "x"." and
# the indented headwords after it.
without_suggestions() { sed -e 's/^\(No entry for ".*"\.\) Nearest headwords:$/\1/' -e '/^  [^ ]/d'; }

failed=0
for row in "${cases[@]}"; do
  options=${row%%|*}
  lists=${row#*|}
  input=$work/input
  : >"$input"
  for list in $lists; do cat "$work/$list" >>"$input"; done
  # shellcheck disable=SC2086  # the options are words
  set +e
  "$linux" --dict "$dict" $options - <"$input" >"$work/linux.raw"
  linux_status=$?
  "$run_wine" "$prefix" "$folder/vokadic.exe" $options - <"$input" >"$work/windows"
  windows_status=$?
  set -e
  without_suggestions <"$work/linux.raw" >"$work/linux"
  lines=$(wc -l <"$input")
  if ! cmp -s "$work/linux" "$work/windows"; then
    echo "FAIL [$options] on $lines requests ($lists): the answers differ (- Linux, + Windows):"
    diff -u "$work/linux" "$work/windows" | head -40
    failed=1
  elif [ "$linux_status" != "$windows_status" ]; then
    echo "FAIL [$options]: exit status $linux_status on Linux, $windows_status on Windows"
    failed=1
  else
    echo "ok   [$options] $lines requests, $(grep -c $'^\f$' "$work/windows") answers alike"
  fi
done

# A dictionary with transcriptions (tests/windows/phonetic.vokadic),
# compiled by the Linux build's vokadic-build.
"$(dirname "$linux")/vokadic-build" "$(dirname "$0")/phonetic.vokadic" -o "$work/phonetic" --quiet
mkdir "$work/phonetic-host"
cp "$folder/vokadic.exe" "$folder/vokadic.dll" "$work/phonetic"/VOKADIC?.DAT "$work/phonetic-host/"
printf 'and\nthink\nvision\nwent\n想\nthink of it\n' >"$work/input"
"$linux" --dict "$work/phonetic" --related - <"$work/input" >"$work/linux" || true
"$run_wine" "$prefix" "$work/phonetic-host/vokadic.exe" --related - <"$work/input" >"$work/windows" || true
if cmp -s "$work/linux" "$work/windows" && grep -q 'θɪŋk' "$work/windows"; then
  echo "ok   transcriptions shown as IPA"
else
  echo "FAIL transcriptions (- Linux, + Windows):"; diff -u "$work/linux" "$work/windows" | head -20; failed=1
fi

# One request from the command line, and the exit statuses.
# expected status | arguments
singles=(
  "0|apple"
  "0|--related take"
  "0|人民"
  "1|xyzzyq"
  "2|--whole next apple"
  "2|--related page apple"
  "2|--half 1 page apple"
  "2|--bogus apple"
  "2|蘋果"
  "2|"
)
for row in "${singles[@]}"; do
  want=${row%%|*}
  args=${row#*|}
  set +e
  # shellcheck disable=SC2086
  "$run_wine" "$prefix" "$folder/vokadic.exe" $args >"$work/windows" 2>"$work/errors"
  status=$?
  "$linux" --dict "$dict" $args 2>/dev/null | without_suggestions >"$work/linux"
  set -e
  if [ "$status" != "$want" ]; then
    echo "FAIL vokadic.exe $args: exit status $status, not $want"; cat "$work/errors"; failed=1
  elif [ "$want" != 2 ] && ! cmp -s "$work/linux" "$work/windows"; then
    echo "FAIL vokadic.exe $args: not the Linux answer"; diff -u "$work/linux" "$work/windows" | head -20; failed=1
  elif [ "$want" = 2 ] && [ ! -s "$work/errors" ]; then
    echo "FAIL vokadic.exe $args: refused without saying why"; failed=1
  else
    echo "ok   vokadic.exe $args: exit $status"
  fi
done

# Without the DLL beside it, the host says so and does not look further
# (the current folder holds one: it must not be taken).
mkdir "$work/alone"
cp "$folder/vokadic.exe" "$work/alone/"
set +e
(cd "$folder" && "$run_wine" "$prefix" "$work/alone/vokadic.exe" apple >"$work/windows" 2>"$work/errors")
status=$?
set -e
if [ "$status" != 2 ] || ! grep -q "cannot load" "$work/errors" || [ -s "$work/windows" ]; then
  echo "FAIL vokadic.exe without its DLL: exit $status, said: $(cat "$work/errors" "$work/windows")"
  failed=1
else
  echo "ok   vokadic.exe without its DLL: exit 2, the current folder's DLL left alone"
fi
exit $failed
