#!/usr/bin/env bash
# The loopback servers that run by themselves come up and say where:
#   servers.sh ZQPEER UDTROOMPEER_SERVER P2PSERVERPEER_SERVER
# zqpeer --demo on a free port offset, the two UDT servers on a port of
# their choosing (0); each is ended again.
set -uo pipefail
zqpeer=$1 udtroom=$2 p2p=$3
dir=$(mktemp -d "${TMPDIR:-/tmp}/zqsmoke.XXXXXX")
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$dir"' EXIT
failed=0

# expect NAME LOG TEXT: LOG shows TEXT within 20 s while the server runs.
expect() {
  local name=$1 log=$2 text=$3 pid=$4
  for _ in $(seq 1 200); do
    if grep -q -- "$text" "$log"; then echo "servers: $name is up: $(grep -m1 -- "$text" "$log")"; return 0; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$log" >&2
  echo "servers: $name did not say \"$text\"" >&2
  failed=1
}

started=0
for _ in 1 2 3 4 5; do
  offset=$((1000 + 200 * (RANDOM % 61)))
  "$zqpeer" --demo --port-offset "$offset" --state "$dir/state" >"$dir/zqpeer.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    grep -q "demo servers\|port is taken" "$dir/zqpeer.log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q "demo servers" "$dir/zqpeer.log"; then pids+=("$pid"); started=1; break; fi
  kill "$pid" 2>/dev/null
done
[ "$started" = 1 ] || { cat "$dir/zqpeer.log" >&2; echo "servers: zqpeer --demo did not start" >&2; failed=1; }
[ "$started" = 1 ] && expect "zqpeer --demo" "$dir/zqpeer.log" "demo servers on 127.0.0.1" "${pids[-1]}"

"$udtroom" 0 >"$dir/udtroom.log" 2>&1 &
pids+=($!)
expect udtroompeer_server "$dir/udtroom.log" "^PORT [1-9]" "$!"
"$p2p" 0 >"$dir/p2p.log" 2>&1 &
pids+=($!)
expect p2pserverpeer_server "$dir/p2p.log" "^PORT [1-9]" "$!"
exit "$failed"
