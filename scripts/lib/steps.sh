# Shared by scripts/open-dictionary.sh, scripts/benchmarks.sh and
# scripts/server-load.sh: numbered steps and commands whose output goes to a
# log. The caller sets `script` (its name for messages), `steps`
# (how many) and `work` (the folder whose logs/ receives the logs).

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
