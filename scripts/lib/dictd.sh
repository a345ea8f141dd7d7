# Shared by scripts/benchmarks.sh and scripts/server-load.sh: dictd on
# 127.0.0.1 serving the dictfmt export in a folder (vokadic.dict and
# vokadic.index), in the background, its pid in `dictd_pid`. The caller
# sets `script` (its name for messages) and `work` (the folder whose logs/
# receives dictd's log).

# start_dictd FOLDER PORT: starts dictd and waits until it answers.
start_dictd() {
  local folder=$1 port=$2
  # dictd drops its privileges: its files must be readable by all.
  chmod -R a+rX "$folder"
  cat >"$folder/dictd.conf" <<CONF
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
  dictd -c "$folder/dictd.conf" -d nodetach --locale C.UTF-8 --depth 1024 --limit 1000 \
    >"$work/logs/dictd.log" 2>&1 &
  dictd_pid=$!
  for _ in $(seq 50); do
    dict -h 127.0.0.1 -p "$port" -D >/dev/null 2>&1 && return 0
    kill -0 "$dictd_pid" 2>/dev/null || { cat "$work/logs/dictd.log" >&2; exit 1; }
    sleep 0.2
  done
  echo "$script: dictd did not answer on port $port" >&2
  exit 1
}

stop_dictd() {
  kill "$dictd_pid" 2>/dev/null || true
  wait "$dictd_pid" 2>/dev/null || true
}
