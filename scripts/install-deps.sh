#!/usr/bin/env bash
# Installs what building and testing vokadic needs on a Debian machine.
# Safe to run again: packages already present are left as they are.
set -euo pipefail
. "$(dirname "$0")/lib/packages.sh"

install_missing_packages \
  build-essential cmake pkg-config ninja-build \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  libcli11-dev nlohmann-json3-dev libedit-dev \
  libicu-dev libopencc-dev opencc help2man \
  tmux zsh python3 strace \
  libboost-dev dict chromium chromium-driver python3-selenium fonts-wqy-microhei \
  sdcv dictd dictfmt vim-runtime \
  libsqlite3-dev espeak-ng
