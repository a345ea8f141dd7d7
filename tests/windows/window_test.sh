#!/usr/bin/env bash
# vokadic-window.exe under Wine on a virtual X display (Xvfb): what its
# controls show, read back from them, against the Linux vokadic's answers
# on the same dictionary; then a word typed on the keyboard (xdotool).
#
#   window_test.sh LINUX_VOKADIC LINUX_DICT WINDOWS_BIN RUN_WINE_DISPLAY PREFIX [SCREENSHOT.png]
#
# With SCREENSHOT, the typed case's screen is saved there (import, from
# imagemagick).
set -euo pipefail

linux=$1 dict=$2 windows_bin=$3 prefix=$5 screenshot=${6:-}
run_wine=$(realpath "$4")
skip=77
for tool in wine Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit $skip; }
done
[ -z "$screenshot" ] || command -v import >/dev/null || { echo "import is not installed: skipped"; exit $skip; }

# Bounds on each wait, in tenths of a second and in seconds.
wait_tenths=300
run_seconds=90
desktop_size=780x540

work=$(mktemp -d)
xvfb_pid="" window_run=""
# Only what this test started: the prefix may serve other runs at once.
cleanup() {
  [ -z "$window_run" ] || kill "$window_run" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
LOCPATH=$("$(dirname "$0")/chinese-locale.sh" "$work/locale") || {
  echo "cannot make the zh_CN.UTF-8 locale (install locales): skipped"; exit $skip; }
[ -z "$LOCPATH" ] || export LOCPATH

folder=$work/vokadic
mkdir "$folder"
cp "$windows_bin/vokadic-window.exe" "$windows_bin/vokadic.dll" "$dict"/VOKADIC?.DAT "$folder/"

# A display of its own: Xvfb picks a free number and writes it on fd 3.
Xvfb -displayfd 3 -screen 0 1024x640x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < wait_tenths; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
display=":$(head -n1 "$work/display")"

windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

# --- What the window should show, from the Linux host -------------------
# The answer pane: the translation without its related-phrase appendix.
pane() { "$linux" --dict "$dict" --related "$@" | awk '/^相关词组: $/ { exit } { print }' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }
# The related list: "phrase    gloss" per phrase.
related() { "$linux" --dict "$dict" --related "$@" | awk 'on { sub("\t", "    "); print "  " $0 } /^相关词组: $/ { on = 1 }'; }
# The word list: the page of headwords around the word, the word marked.
word_list() {
  "$linux" --dict "$dict" page --half 8 "$1" |
    awk -v w="$1" '{ print (tolower($0) == tolower(w) ? "> " : "  ") $0 }'
}
expect() {  # search-text pane-args word back
  local search=$1 word=$3 back=$4
  local -a pane_args
  read -r -a pane_args <<<"$2"
  {
    echo "search:"; echo "$search"
    echo "answer:"; pane "${pane_args[@]}"
    echo "word list:"; word_list "$word"
    echo "related:"; related "${pane_args[@]}"
    echo "back:"; echo "$back"
  }
}

run_window() {  # shown-file, then the window's script
  local shown=$1
  shift
  timeout "$run_seconds" "$run_wine" "$prefix" "$display" "$folder/vokadic-window.exe" \
    --shown-file "$(windows_path "$shown")" "$@" --close >"$work/wine.log" 2>&1 || true
}

failed=0
check() {  # name, expected file, shown file
  if cmp -s "$2" "$3"; then
    echo "ok   $1"
  else
    echo "FAIL $1 (- expected, + shown):"
    diff -u "$2" "$3" | head -40 || true
    [ -s "$3" ] || cat "$work/wine.log"
    failed=1
  fi
}

# The phrase list's fifth entry, and the word list's first, as the
# Linux host lists them.
fifth_phrase=$(related take | sed -n 5p | sed -e 's/^  //' -e 's/    .*//')
first_word=$("$linux" --dict "$dict" page --half 8 take | head -n1)

# name | typed text | the steps after it | expected: search text | answer
# args | word the list is around | Back
cases=(
  "a typed word|take||take|take|take|disabled"
  "a related phrase followed|take|--follow-related 4|$fifth_phrase|--whole $fifth_phrase|take|enabled"
  "back from the phrase|take|--follow-related 4 --back|take|take|take|disabled"
  "a word picked from the list|take|--pick-word 0|$first_word|--whole $first_word|$first_word|enabled"
  "a Chinese word|人民||人民|人民|人民|disabled"
  "a sentence|Take off your coat||Take off your coat|Take off your coat|take|disabled"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name text steps search pane_args word back <<<"$row"
  shown=$work/shown.txt
  rm -f "$shown"
  read -r -a further <<<"$steps"
  run_window "$shown" --look-up "$text" "${further[@]}"
  expect "$search" "$pane_args" "$word" "$back" >"$work/expected"
  check "$name" "$work/expected" "$shown"
done

# A miss says so, and still shows the headwords near it.
rm -f "$work/shown.txt"
run_window "$work/shown.txt" --look-up applz
if grep -qx 'No entry for "applz".' "$work/shown.txt" && grep -qx '  apple' "$work/shown.txt"; then
  echo "ok   a miss"
else
  echo "FAIL a miss:"; cat "$work/shown.txt" "$work/wine.log"; failed=1
fi

# --- Typed on the keyboard -------------------------------------------------
# No script: xdotool types into the search box, which has the focus when
# the window opens, and presses Enter, which presses Look up. The window
# opens in a Wine desktop of its own, which draws its frame and title as
# a window manager would.
shown=$work/typed.txt
rm -f "$shown"
timeout "$run_seconds" "$run_wine" "$prefix" "$display" explorer "/desktop=vokadic,$desktop_size" \
  "$folder/vokadic-window.exe" --shown-file "$(windows_path "$shown")" >"$work/wine.log" 2>&1 &
window_run=$!
window_id=""
for ((i = 0; i < wait_tenths; i++)); do
  window_id=$(DISPLAY=$display xdotool search --onlyvisible --name '^vokadic$' 2>/dev/null | head -n1) || true
  [ -n "$window_id" ] && break
  sleep 0.1
done
if [ -z "$window_id" ]; then
  echo "FAIL the window did not appear"; cat "$work/wine.log"; exit 1
fi
DISPLAY=$display xdotool windowfocus --sync "$window_id" 2>/dev/null || true
sleep 0.5
DISPLAY=$display xdotool type --delay 50 "take"
DISPLAY=$display xdotool key Return
for ((i = 0; i < wait_tenths; i++)); do
  [ -s "$shown" ] && grep -q '^单词: take$' "$shown" && break
  sleep 0.1
done
expect take take take disabled >"$work/expected"
check "typed on the keyboard" "$work/expected" "$shown"
if [ -n "$screenshot" ]; then
  sleep 0.5  # the last paint
  desktop_id=$(DISPLAY=$display xdotool search --onlyvisible --name ' - Wine desktop$' | head -n1)
  DISPLAY=$display import -window "${desktop_id:-root}" "$screenshot"
  echo "screenshot: $screenshot"
fi
DISPLAY=$display xdotool key --window "$window_id" alt+F4 2>/dev/null || true
wait "$window_run" || true
exit $failed
