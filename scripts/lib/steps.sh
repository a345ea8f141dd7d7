# Shared by scripts/open-dictionary.sh and scripts/benchmarks.sh: numbered
# steps, commands whose output goes to a log, and Debian packages installed
# when missing. The caller sets `script` (its name for messages), `steps`
# (how many) and `work` (the folder whose logs/ receives the logs).

. "$(dirname "${BASH_SOURCE[0]}")/packages.sh"

step() {
  printf '\n[%d/%d] %s\n' "$1" "$steps" "$2"
}

# Runs a command with its output in logs/NAME.log; shows the log's end if it
# fails, and stops.
logged() {
  local log=$work/logs/$1.log; shift
  if ! "$@" >"$log" 2>&1; then
    echo "$script: failed: $*" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

# Installs the named Debian packages that are not installed yet (and the
# extra names given after --always, unchecked).
install_missing() {
  local missing=() checked=()
  while (($#)); do
    if [ "$1" = --always ]; then shift; missing+=("$@"); break; fi
    checked+=("$1"); shift
  done
  local found
  mapfile -t found < <(missing_packages "${checked[@]}")
  missing=("${found[@]}" "${missing[@]}")
  ((${#missing[@]})) || return 0
  echo "  installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  logged apt-update $sudo apt-get update -qq
  logged apt-install env DEBIAN_FRONTEND=noninteractive \
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
