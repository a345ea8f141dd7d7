#!/usr/bin/env bash
# Runs a Windows test program under Wine:  run-wine.sh PREFIX PROGRAM [ARGS...]
#
# PREFIX is a Wine prefix kept for the tests alone (the build folder's), set
# up on first use: headless, with the null graphics driver so that hidden
# windows such as the list control can be created without a display.
# Programs run with the Chinese (GB2312, code page 936) locale that the
# engine's hosts use, which decides how the list control collates and how
# CharLowerBuffA maps bytes of 0x80 and above.
set -euo pipefail

prefix=$1
shift

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.vokadic-ready" ]; then
    wineboot --init >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver --wait
    touch "$prefix/.vokadic-ready"
  fi
) 9>"$prefix.lock"

# Wine's console writes CR LF; CTest and its test discovery read LF lines.
set -o pipefail
LC_ALL=zh_CN.UTF-8 wine "$@" | tr -d '\r'
