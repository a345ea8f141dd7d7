#!/usr/bin/env bash
# Installs the Debian packages vokadic needs, by group: the build and its
# tests always, and each group named on the command line besides.
#
#   scripts/install-deps.sh [--windows] [--bench] [--load] [--open] [--fuzz] [--valgrind]
#                           [--deploy]
#
#   --windows   the 32-bit Windows DLL, its programs and their tests: the
#               mingw-w64 cross compiler, Wine with its 32-bit half (adds
#               the i386 architecture), Xvfb, xdotool and imagemagick for
#               the window, the Chinese locale's source, zip and unzip
#   --bench     the peers scripts/benchmarks.sh measures against, and its
#               running text
#   --load      dictd beside vokadic-server in scripts/server-load.sh
#   --open      what scripts/open-dictionary.sh imports with (npm only when
#               the machine has none)
#   --fuzz      clang-14 and its libFuzzer runtime
#   --valgrind  valgrind
#   --deploy    the .deb packages' checks and the replicas behind a load
#               balancer: lintian, systemd-analyze, haproxy, wrk
#
# Safe to run again: packages already present are left as they are, and a
# machine that has them all hears nothing. When any is missing the package
# lists are updated first.
set -euo pipefail

usage() { sed -n '2,25s/^# \{0,1\}//p' "$0"; exit "${1:-0}"; }

build=(build-essential cmake pkg-config ninja-build
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libedit-dev
  libicu-dev libopencc-dev opencc help2man
  tmux zsh python3 strace
  python3-pytest python3-setuptools python3-pip python3-venv
  libboost-dev dict chromium chromium-driver python3-selenium fonts-wqy-microhei
  sdcv dictd dictfmt vim-runtime
  libsqlite3-dev espeak-ng)
windows=(g++-mingw-w64-i686 wine wine32:i386 xvfb xdotool imagemagick locales zip unzip)
# nginx serves the HTTP answers written to files, the peer of the HTTP API
# under load (bench/nginx_http.sh), wrk drives both.
bench=(sdcv dictd dictfmt dict vim-runtime nginx wrk)
load=(dictd dictfmt)
# opencc converts ECDICT's few Traditional characters.
open=(wordnet-base python3 libc-bin opencc)
fuzz=(clang-14 libclang-rt-14-dev)
valgrind=(valgrind)
# lintian checks the .deb packages, systemd-analyze their unit; haproxy
# balances the replicas of tests/deploy and scripts/replicas.sh, wrk loads them.
deploy=(lintian systemd haproxy wrk)

wanted=("${build[@]}")
need_i386=0
while (($#)); do
  case $1 in
    --windows) wanted+=("${windows[@]}"); need_i386=1 ;;
    --bench) wanted+=("${bench[@]}") ;;
    --load) wanted+=("${load[@]}") ;;
    --open)
      wanted+=("${open[@]}")
      # Any npm will do (Debian's, or one that came with a Node.js install).
      command -v npm >/dev/null || wanted+=(npm) ;;
    --fuzz) wanted+=("${fuzz[@]}") ;;
    --valgrind) wanted+=("${valgrind[@]}") ;;
    --deploy) wanted+=("${deploy[@]}") ;;
    -h|--help) usage 0 ;;
    *) echo "install-deps: unknown argument $1" >&2; usage 2 >&2 ;;
  esac
  shift
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo

update_lists=0
if ((need_i386)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "install-deps: adding the i386 architecture"
  $sudo dpkg --add-architecture i386
  update_lists=1
fi

# The named packages that are not installed, each once.
missing=()
declare -A seen=()
for p in "${wanted[@]}"; do
  [ -z "${seen[$p]:-}" ] || continue
  seen[$p]=1
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
elif ((update_lists)); then
  $sudo apt-get update -qq
fi
