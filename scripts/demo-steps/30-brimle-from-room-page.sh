# ZqBrimle started the way a user starts it: the rooms' tab, then a double
# click on the Brimle room 8001 ("Brimle彩票交流群", the first row under
# "我的Zq群"). The client starts the ZqBrimle beside it with the 21
# arguments it builds itself; they must be exactly the lines the demo server
# program prints with --brimle-args (which the room-window step uses), so
# both roads open the same room. The room window is grabbed, then ZqBrimle
# ends and the friends' tab comes back.
main=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
[ -n "$main" ] || { echo "step 30: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click "${3:-1}"; sleep 0.4; }
program="$(dirname "$client")/ZqBrimle"
# Only the ZqBrimle of this run's build folder: other runs on the machine may have their own.
ours() {
  for p in $(pgrep -x ZqBrimle || true); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$program" ] && echo "$p"
  done
}
[ -z "$(ours)" ] || { echo "step 30: a ZqBrimle of this run is already running" >&2; exit 1; }
xdotool windowactivate --sync "$main" 2>/dev/null || true
before=$(grep -c "members joined" "$run_dir/zqpeer.log" || true)
# The rooms' tab, then the Brimle room's row: a double click opens it.
at 111 122
xdotool mousemove --sync $((X + 110)) $((Y + ${ZQ_BRIMLE_ROW_Y:-188})) click --repeat 2 --delay 120 1
brimle_pid=""
for _ in $(seq 1 100); do
  brimle_pid=$(ours | head -1)
  [ -n "$brimle_pid" ] && break
  sleep 0.1
done
at 41 122
[ -n "$brimle_pid" ] || { echo "step 30: the double click started no ZqBrimle" >&2; exit 1; }
mapfile -d '' -t started < "/proc/$brimle_pid/cmdline"
mapfile -t printed < <("$peer" --brimle-args --port-offset "$port_offset")
if [ "${started[*]:1}" != "${printed[*]}" ] || [ $((${#started[@]} - 1)) -ne ${#printed[@]} ]; then
  echo "step 30: the client started ZqBrimle with other arguments than zqpeer --brimle-args prints:" >&2
  for i in $(seq 0 20); do
    [ "${started[$((i + 1))]:-}" = "${printed[$i]:-}" ] || echo "  $i: client '${started[$((i + 1))]:-}' zqpeer '${printed[$i]:-}'" >&2
  done
  kill "$brimle_pid" 2>/dev/null || true
  exit 1
fi
echo "step 30: ZqBrimle started by the client with the 21 arguments zqpeer prints"
for _ in $(seq 1 150); do
  [ "$(grep -c "members joined" "$run_dir/zqpeer.log" || true)" -gt "$before" ] && break
  kill -0 "$brimle_pid" 2>/dev/null || { echo "step 30: ZqBrimle ended early" >&2; exit 1; }
  sleep 0.1
done
grab_screen brimle31-brimle-from-room-page 2500
kill "$brimle_pid" 2>/dev/null || true
for _ in $(seq 1 50); do
  kill -0 "$brimle_pid" 2>/dev/null || break
  sleep 0.1
done
