# The room card and the manager team of the Brimle room window: ZqBrimle
# beside the logged-in client for demo room 8001. ZqClient stored the five
# room levels of the login into data.db beside it; the Brimle server lists
# the team (the demo user as host, two managers, a planner, a promoter) and
# three members come online. The first picture is taken once ZqBrimle logged
# the team and the members joined; the second with the mouse on the second
# team row.
program_dir=$(dirname "$client")
levels() {
  python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("SELECT COUNT(*) FROM BrimmleUpgrade").fetchone()[0])' \
    "$program_dir/data.db" 2>/dev/null || echo 0
}
wait_for 30 eval '[ "$(levels)" -ge 5 ]' || { echo "room team: data.db holds no room levels" >&2; exit 1; }
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "room team: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
team_before=$(log_count "$brimle_log" "Manager team: ")
joined_before=$(log_count "$peer_log" "members joined")
"$(dirname "$client")/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-team.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-team.out" >&2; echo "room team: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Manager team: " "$team_before" || { echo "room team: no team listed" >&2; exit 1; }
grep -F "Manager team: " "$brimle_log" | tail -1 | grep -qF "own role 0" || { echo "room team: the demo user is not the host" >&2; exit 1; }
wait_log 30 "$peer_log" "members joined" "$joined_before" || { echo "room team: no members joined" >&2; exit 1; }
# The second row of the team (title bar 46, room card 94, team header 40, rows of 24), across the
# right column, which starts 251 px from the window's right edge.
room_width=$(window_area "$room" | cut -d, -f3)
team_row=$(area_of "$room" $((room_width - 251)) 204 249 24)
# The pointer away from the team (over the room card), the team drawn and standing still.
pointer_in "$room" 970 100
settled "$team_row" 15 || { echo "room team: the team did not settle" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-team "$room" 1500 || exit 1
plain=$(look "$team_row")
pointer_in "$room" 970 216
# The row lights up under the pointer.
changed_settled "$team_row" "$plain" 15 || { echo "room team: the team row did not light up under the pointer" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-team-hover "$room" 800 || exit 1
pictures_differ || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
