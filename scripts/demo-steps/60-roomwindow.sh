# The Brimle room window: ZqBrimle beside the logged-in client, started with
# the 21 arguments the demo server program prints for demo room 8001, against
# the demo Brimle and room-list servers. Five members join after the connect,
# three of them online.
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "room window: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
before=$(grep -c "members joined" "$run_dir/zqpeer.log" || true)
"$(dirname "$client")/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle.out" 2>&1 &
brimle_pid=$!
for _ in $(seq 1 150); do
  [ "$(grep -c "members joined" "$run_dir/zqpeer.log" || true)" -gt "$before" ] && break
  kill -0 "$brimle_pid" 2>/dev/null || { cat "$run_dir/ZqBrimle.out" >&2; echo "room window: ZqBrimle ended early" >&2; exit 1; }
  sleep 0.1
done
grab_screen room-window 2500
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
