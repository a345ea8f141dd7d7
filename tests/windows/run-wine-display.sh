#!/usr/bin/env bash
# Runs a Windows program with a window under Wine on an X display:
#   run-wine-display.sh PREFIX DISPLAY PROGRAM [ARGS...]
#
# The other Windows tests' prefix uses the null graphics driver, which
# shows nothing; this one is a prefix of its own with Wine's X11 driver,
# set up on first use. Programs run with the Chinese (GB2312, code page
# 936) locale, as the engine's hosts do.
set -euo pipefail

prefix=$1
display=$2
shift 2

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
export DISPLAY=$display

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.vokadic-ready" ]; then
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
    touch "$prefix/.vokadic-ready"
  fi
) 9>"$prefix.lock"

LC_ALL=zh_CN.UTF-8 exec wine "$@"
