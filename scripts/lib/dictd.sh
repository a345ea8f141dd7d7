# Shared by scripts/benchmarks.sh and scripts/server-load.sh: dictd on
# 127.0.0.1 serving the dictfmt export in a folder (vokadic.dict and
# vokadic.index), in the background, its pid in `dictd_pid`. The caller
# sets `script` (its name for messages) and `work` (the folder whose logs/
# receives dictd's log), and may set `dictd_prefix` (an array: a command
# dictd runs under, such as taskset and its CPU list).

# start_dictd FOLDER PORT [MODE]: starts dictd and waits until it answers.
# MODE is dictd's -d mode: nodetach (the default, a child process for each
# connection) or nofork (every connection served in the one process).
start_dictd() {
  local folder=$1 port=$2 mode=${3:-nodetach}
  local conf=$folder/dictd-$port.conf
  # dictd drops its privileges: its files must be readable by all.
  chmod -R a+rX "$folder"
  cat >"$conf" <<CONF
global {
  listen_to 127.0.0.1
  port $port
  # A client may send all its lookups over one connection.
  limit_queries 0
}
database vokadic {
  data  $folder/vokadic.dict
  index $folder/vokadic.index
}
CONF
  # A deep accept queue and enough children for many clients at once.
  "${dictd_prefix[@]}" dictd -c "$conf" -d "$mode" --locale C.UTF-8 --depth 1024 --limit 1000 \
    >"$work/logs/dictd-$port.log" 2>&1 &
  dictd_pid=$!
  for _ in $(seq 50); do
    dict -h 127.0.0.1 -p "$port" -D >/dev/null 2>&1 && return 0
    kill -0 "$dictd_pid" 2>/dev/null || { cat "$work/logs/dictd-$port.log" >&2; exit 1; }
    sleep 0.2
  done
  echo "$script: dictd did not answer on port $port" >&2
  exit 1
}

stop_dictd() {
  kill "$dictd_pid" 2>/dev/null || true
  wait "$dictd_pid" 2>/dev/null || true
}
