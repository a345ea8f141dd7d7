#!/usr/bin/env bash
# The systemd unit of vokadic-server, as shipped: systemd-analyze verify
# finds nothing wrong with it (its ExecStart pointed at the built server),
# and its sandbox keeps the exposure that `systemd-analyze security` rates
# at or under max_exposure, so a loosened setting fails here; and the
# server starts on the unit's command line, its addresses set to free
# loopback ports. Skipped (77) without systemd-analyze.
#
#   tests/deploy/unit_test.sh UNIT SERVER DICTIONARY
set -euo pipefail

unit=$1 server=$2 dictionary=$3
# In tenths, as --threshold takes it: "OK" in systemd's own scale runs to
# 4.9; the unit as written rates 1.3.
max_exposure=20
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/$(basename "$unit")
sed "s|/usr/bin/vokadic-server|$server|" "$unit" >"$copy"
grep -q "ExecStart=$server " "$copy" || { echo "FAIL: no ExecStart=/usr/bin/vokadic-server in $unit"; exit 1; }

# --man=no: the man page named by Documentation= is the package's.
if ! out=$(systemd-analyze verify --man=no "$copy" 2>&1) || [ -n "$out" ]; then
  echo "FAIL: systemd-analyze verify:"; echo "$out"; exit 1
fi
echo "ok: verify"
if ! out=$(systemd-analyze security --offline=true --threshold="$max_exposure" "$copy" 2>&1); then
  echo "FAIL: exposure over $max_exposure tenths:"; echo "$out" | grep -E "✗|Overall"; exit 1
fi
echo "ok: $(echo "$out" | grep Overall)"

# ExecStart as systemd would run it: ${NAME} one word, $NAME split.
line=$(sed -n 's/^ExecStart=//p' "$copy")
line=${line//'${VOKADIC_DICT_LISTEN}'/127.0.0.1:0}
line=${line//'${VOKADIC_HTTP_LISTEN}'/127.0.0.1:0}
line=${line//'$VOKADIC_SERVER_OPTIONS'/--threads 1 --engines 1}
case $line in *'$'*) echo "FAIL: a variable this test does not know in: $line"; exit 1 ;; esac
read -r -a command <<<"$line"
VOKADIC_DICT=$dictionary "${command[@]}" >"$work/out" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q "HTTP on 127.0.0.1:" "$work/out" && grep -q "DICT on 127.0.0.1:" "$work/out" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
started=$(cat "$work/out")
kill "$pid" 2>/dev/null || true
wait "$pid" || true
case $started in
  *"HTTP on 127.0.0.1:"*"DICT on"*|*"DICT on 127.0.0.1:"*"HTTP on"*) echo "ok: the server starts on the unit's command line" ;;
  *) echo "FAIL: the unit's command line: $line"; echo "$started"; exit 1 ;;
esac
