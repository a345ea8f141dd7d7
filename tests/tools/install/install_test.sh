#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses it as a host would:
# the installed vokadic on the installed sample dictionary, and C programs
# that find the library through its CMake package and through pkg-config.
# Usage: install_test.sh BUILD_DIR CONSUMER_SOURCE_DIR CMAKE
set -euo pipefail
build=$1 consumer=$2 cmake=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The completions list headwords, which keeps an index in the user's cache:
# the scratch folder's, not the home of whoever runs the tests.
export XDG_CACHE_HOME=$scratch/cache
prefix=$scratch/usr
"$cmake" --install "$build" --prefix "$prefix" > "$scratch/install.log"

fail() { echo "install test: $*" >&2; exit 1; }

library=$(find "$prefix" -name libvokadic.so.0 | head -n 1)
[ -n "$library" ] || fail "libvokadic.so.0 was not installed"
libdir=$(dirname "$library")
[ -f "$prefix/include/vokadic.h" ] || fail "vokadic.h was not installed"
for name in S Z E O 1 9 P Y 8 V N X; do
  [ -f "$libdir/VOKADIC$name.DAT" ] || fail "VOKADIC$name.DAT is not beside the library"
done

search=$("$prefix/bin/vokadic" --search 苹果)
[[ $search == "apple *"* ]] || fail "installed vokadic --search answered: $search"

answer=$("$prefix/bin/vokadic" "Take off your coat")
[[ $answer == "词组: take off"* ]] || fail "installed vokadic answered: $answer"
"$prefix/bin/vokadic-check" --quiet "$libdir" > /dev/null || fail "vokadic-check on $libdir"

# Completion, man pages and the exporter, from the prefix alone.
[ -f "$prefix/share/bash-completion/completions/vokadic" ] || fail "no bash completion"
[ -L "$prefix/share/bash-completion/completions/vokadic-check" ] ||
  fail "no bash completion for vokadic-check"
[ -f "$prefix/share/zsh/site-functions/_vokadic" ] || fail "no zsh completion"
completed=$(PATH="$prefix/bin:$PATH" bash -c \
  'source "$1"; COMP_WORDS=(vokadic "Take"); COMP_CWORD=1; _vokadic; printf "%s\n" "${COMPREPLY[@]}"' \
  _ "$prefix/share/bash-completion/completions/vokadic")
[[ $completed == *take* ]] || fail "bash completion offered: $completed"
[ -L "$prefix/share/bash-completion/completions/vokadic-server" ] ||
  fail "no bash completion for vokadic-server"
completed=$(bash -c \
  'source "$1"; COMP_WORDS=(vokadic-server --http-listen o); COMP_CWORD=2; _vokadic_server; echo "${COMPREPLY[*]}"' \
  _ "$prefix/share/bash-completion/completions/vokadic-server")
[[ $completed == off ]] || fail "bash completion of vokadic-server offered: $completed"
if command -v zsh > /dev/null; then
  # An interactive zsh on a pseudo-terminal, Tab after "ta": the sample's
  # headwords that begin so, "take" among them, must come back.
  # shellcheck disable=SC2016
  timeout 20 env HOME="$scratch" zsh -f -c '
    zmodload zsh/zpty
    zpty z "PATH=$1/bin:\$PATH zsh -f -i"
    zpty -w z "fpath=($1/share/zsh/site-functions \$fpath); autoload -Uz compinit; compinit -u -D"
    zpty -w -n z "vokadic ta"$'"'"'\t'"'"'
    zpty -r z out "*take*"' _ "$prefix" > /dev/null || fail "zsh completion did not complete take"
fi
if command -v help2man > /dev/null; then
  for tool in vokadic vokadic-build vokadic-check vokadic-dump vokadic-export vokadic-server; do
    [ -f "$prefix/share/man/man1/$tool.1" ] || fail "no man page for $tool"
    # Text that help2man read in the wrong encoding comes out as question marks.
    if grep -q '??' "$prefix/share/man/man1/$tool.1"; then fail "the man page of $tool lost its UTF-8"; fi
  done
fi
"$prefix/bin/vokadic-export" --format stardict "$libdir" -o "$scratch/stardict" > /dev/null ||
  fail "the installed vokadic-export"
grep -q "^wordcount=" "$scratch/stardict/vokadic.ifo" || fail "vokadic-export wrote no .ifo"

# The installed server, on a port of the system's choosing, asked by the dict client.
if command -v dict > /dev/null; then
  "$prefix/bin/vokadic-server" --dict-listen 127.0.0.1:0 --http-listen off \
    > "$scratch/server.out" 2> "$scratch/server.err" &
  server=$!
  for _ in $(seq 100); do grep -q "DICT on" "$scratch/server.out" && break; sleep 0.05; done
  port=$(sed -n 's/^DICT on 127.0.0.1:\([0-9]*\)$/\1/p' "$scratch/server.out")
  served=$(dict -h 127.0.0.1 -p "${port:-0}" apple 2>&1 || true)
  kill "$server"; wait "$server" || true
  [[ $served == *"n. 苹果"* ]] || fail "the installed vokadic-server answered: $served"
fi

# A CMake host: find_package(vokadic) and vokadic::vokadic.
"$cmake" -S "$consumer" -B "$scratch/cmake-consumer" -DCMAKE_PREFIX_PATH="$prefix" \
  > "$scratch/configure.log" || { cat "$scratch/configure.log"; fail "configuring a CMake host"; }
"$cmake" --build "$scratch/cmake-consumer" > "$scratch/build.log" ||
  { cat "$scratch/build.log"; fail "building a CMake host"; }
"$scratch/cmake-consumer/consumer" apple | grep -q "apple" || fail "the CMake host found no apple"

# A pkg-config host.
if command -v pkg-config > /dev/null && command -v cc > /dev/null; then
  flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs vokadic)
  # shellcheck disable=SC2086
  cc "$consumer/consumer.c" $flags -Wl,-rpath,"$libdir" -o "$scratch/pc-consumer" ||
    fail "building a pkg-config host"
  "$scratch/pc-consumer" apple | grep -q "apple" || fail "the pkg-config host found no apple"
  if "$scratch/pc-consumer" xyzzy > /dev/null; then fail "the pkg-config host found xyzzy"; fi
fi
echo "install test: passed"
