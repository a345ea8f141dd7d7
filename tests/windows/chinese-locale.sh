#!/usr/bin/env bash
# Makes the zh_CN.UTF-8 locale that the Wine tests run under, when the
# system has none, in the folder DIR:  chinese-locale.sh DIR
# Prints the LOCPATH to use (empty when the system has it). Wine reads
# command-line arguments and file names in the Unix locale's character
# set: without the locale that is ASCII, and Chinese arguments arrive
# garbled. Needs localedef and the locale's source (Debian's locales).
set -euo pipefail
dir=$1
if locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  echo ""
  exit 0
fi
mkdir -p "$dir"
localedef -i zh_CN -f UTF-8 "$dir/zh_CN.UTF-8" >/dev/null 2>&1 || [ -d "$dir/zh_CN.UTF-8" ]
echo "$dir"
