#!/usr/bin/env bash
# Installs what the 32-bit Windows build and its tests need on a Debian
# machine: the mingw-w64 cross compiler for i686 and Wine with its 32-bit
# half (which needs the i386 architecture). Safe to run again: packages
# already present are left as they are.
set -euo pipefail
. "$(dirname "$0")/lib/packages.sh"

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "adding the i386 architecture"
  if [ "$(id -u)" -eq 0 ]; then dpkg --add-architecture i386; else sudo dpkg --add-architecture i386; fi
  export NEED_UPDATE=1
fi

install_missing_packages g++-mingw-w64-i686 wine wine32:i386
