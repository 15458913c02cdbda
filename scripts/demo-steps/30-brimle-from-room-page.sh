# ZqBrimle started the way a user starts it: the rooms' tab, then a double
# click on the Brimle room 8001 ("Brimle彩票交流群", the first row under
# "我的Zq群"). The client starts the ZqBrimle beside it with the 21
# arguments it builds itself; they must be exactly the lines the demo server
# program prints with --brimle-args (which the room-window step uses), so
# both roads open the same room. The room window is grabbed beside the room
# page once it shows with the room's name and the server has sent its
# members, then ZqBrimle ends and the friends' tab comes back. A room window of an ordinary room
# (the row was another room) is closed and the next row tried.
main=$main_win
program="$(dirname "$client")/ZqBrimle"
# Only the ZqBrimle of this run's build folder.
ours() {
  for p in $(pgrep -x ZqBrimle || true); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$program" ] && echo "$p"
  done
  return 0
}
# The client opens one ZqBrimle per user: an earlier one must be gone.
wait_for 10 eval '[ -z "$(ours)" ]' || { echo "step 30: a ZqBrimle of this run is already running" >&2; exit 1; }
before_joined=$(log_count "$peer_log" "members joined")
open_tab "$main" 111 || { echo "step 30: the room page did not show" >&2; exit 1; }
brimle_pid=""
for row in 0 1 2; do
  quiet_for 8 || exit 1
  before=$(windows_of "$client_pid")
  at "$main" 110 $((188 + 30 * row)) double
  if wait_for 10 eval '[ -n "$(ours)" ]'; then brimle_pid=$(ours | head -1); break; fi
  # No ZqBrimle: the row was an ordinary room, whose window is closed again.
  other=$(new_window "$client_pid" "$before" 1) || continue
  at "$other" $(($(window_area "$other" | cut -d, -f3) - 23)) 21
  window_gone 5 "$other" || { echo "step 30: a room window did not close" >&2; exit 1; }
done
back_to_friends() {
  back_to_friends_tab "$main" || { echo "step 30: the friend page did not come back" >&2; return 1; }
}
if [ -z "$brimle_pid" ]; then
  back_to_friends
  echo "step 30: the double click started no ZqBrimle" >&2
  exit 1
fi
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
mapfile -d '' -t started < "/proc/$brimle_pid/cmdline"
mapfile -t printed < <("$peer" --brimle-args --port-offset "$port_offset")
if [ "${started[*]:1}" != "${printed[*]}" ] || [ $((${#started[@]} - 1)) -ne ${#printed[@]} ]; then
  echo "step 30: the client started ZqBrimle with other arguments than zqpeer --brimle-args prints:" >&2
  for i in $(seq 0 20); do
    [ "${started[$((i + 1))]:-}" = "${printed[$i]:-}" ] || echo "  $i: client '${started[$((i + 1))]:-}' zqpeer '${printed[$i]:-}'" >&2
  done
  back_to_friends
  exit 1
fi
echo "step 30: ZqBrimle started by the client with the 21 arguments zqpeer prints"
ok=1
room=$(wait_window 30 "^${printed[4]}\$" "$brimle_pid") || { echo "step 30: no room window" >&2; ok=0; }
[ "$ok" = 1 ] && { wait_log 30 "$peer_log" "members joined" "$before_joined" || ok=0; }
[ "$ok" = 1 ] && { grab_over_pid="$brimle_pid" grab_window brimle31-brimle-from-room-page "$room" 1500 || ok=0; }
kill "$brimle_pid" 2>/dev/null || true
wait_for 5 eval '! kill -0 "$brimle_pid" 2>/dev/null' || true
back_to_friends || ok=0
[ "$ok" = 1 ]
