# The Brimle room window: ZqBrimle beside the logged-in client, started with
# the 21 arguments the demo server program prints for demo room 8001, against
# the demo Brimle and room-list servers. Five members join after the connect,
# three of them online. The picture is taken once the room window (titled
# with the room's name) shows and the server has sent the members.
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "room window: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
before=$(log_count "$peer_log" "members joined")
"$(dirname "$client")/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle.out" >&2; echo "room window: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$peer_log" "members joined" "$before" || { echo "room window: no members joined" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-window "$room" 1500 || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
