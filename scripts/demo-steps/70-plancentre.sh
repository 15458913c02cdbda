# The plan centre, the room window's left column: ZqBrimle beside the
# logged-in client for demo room 8001, the demo account as an ordinary member
# (the demo Brimle server's team names another host while "brimle-role" in its
# state folder holds 2). The room-list peer serves three plans,
# the two data pages and a tool, and a VIP list of five; "apply.xml" beside
# ZqBrimle adds its tool and data page. The first picture is taken once the
# panel logged its tiles; the second once "数据中心" opened the application
# centre; the third once the Mervix tile started Mervix (beside the client as
# it is beside a delivered one) with the demo account's lottery kinds.
program_dir=$(dirname "$client")
# Mervix comes with the client: it lies in the program folder, as the tile looks for it there.
[ -x "$build/Mervix/Mervix" ] || { echo "plan centre: $build holds no built Mervix" >&2; exit 1; }
[ -e "$program_dir/Mervix" ] || ln -sfn "$build/Mervix/Mervix" "$program_dir/Mervix"
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "plan centre: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
role_file="$HOME/demo-servers/brimle-role"
echo 2 >"$role_file"
team_before=$(log_count "$brimle_log" "Manager team: ")
tiles_before=$(log_count "$brimle_log" "VIP list: ")
centre_before=$(log_count "$brimle_log" "Application centre: 数据中心")
mervix_before=$(log_count "$brimle_log" "/Mervix")
"$program_dir/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-plancentre.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true; rm -f "$role_file"' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-plancentre.out" >&2; echo "plan centre: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Manager team: " "$team_before" || { echo "plan centre: no manager team" >&2; exit 1; }
grep -F "Manager team: " "$brimle_log" | tail -1 | grep -qF "own role 2" || { echo "plan centre: the demo account is not an ordinary member" >&2; exit 1; }
wait_log 30 "$brimle_log" "VIP list: " "$tiles_before" || { echo "plan centre: no VIP list" >&2; exit 1; }
grep -F "VIP list: " "$brimle_log" | tail -1 | grep -qF "VIP list: 5 tiles" || { echo "plan centre: not the five tiles of the VIP list" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window plan-centre "$room" 1500 || exit 1
# "数据中心", the second of the three kind buttons at the foot of the left column.
at "$room" 125 467
wait_log 15 "$brimle_log" "Application centre: 数据中心" "$centre_before" || { echo "plan centre: the data centre did not open" >&2; exit 1; }
grep -F "Application centre: 数据中心" "$brimle_log" | tail -1 | grep -qF "数据中心 3 entries" || { echo "plan centre: the data centre does not list the three data pages" >&2; exit 1; }
centre=$(wait_window 15 "^CPlanCenterWidget\$" "$brimle_pid") || { echo "plan centre: no application centre window" >&2; exit 1; }
# The centre stands beside the room window: the picture takes in both.
IFS=, read -r rx ry rw rh < <(window_area "$room")
IFS=, read -r cx cy cw ch < <(window_area "$centre")
# It opens on the screen, whole, wherever the room window stands.
read -r sw sh < <(xdotool getdisplaygeometry)
[ "$cx" -ge 0 ] && [ "$cy" -ge 0 ] && [ $((cx + cw)) -le "$sw" ] && [ $((cy + ch)) -le "$sh" ] ||
  { echo "plan centre: the application centre lies off the screen at $cx,$cy ${cw}x$ch" >&2; exit 1; }
left=$((cx < rx ? cx : rx)); top=$((cy < ry ? cy : ry))
right=$((cx + cw > rx + rw ? cx + cw : rx + rw)); bottom=$((cy + ch > ry + rh ? cy + ch : ry + rh))
"$peer" --grab "$run_dir/app-centre.png" --delay 800 --window "$left,$top,$((right - left)),$((bottom - top))" >/dev/null ||
  { echo "app-centre: no picture" >&2; exit 1; }
echo "run: screenshot: $run_dir/app-centre.png"
# The fifth tile of the VIP list (plans 1, 2, 4, the tool 21, Mervix 31), three to a row.
at "$room" 111 225
if ! wait_log 15 "$brimle_log" "/Mervix" "$mervix_before"; then
  # What took the click: the window under the pointer and the room's windows
  # (a prompt of ZqBrimle's, for one, holds every click on the room).
  pointer=$(xdotool getmouselocation 2>/dev/null)
  echo "plan centre: the Mervix tile started nothing (pointer: $pointer)" >&2
  for w in $(windows_of "$brimle_pid"); do echo "plan centre: ZqBrimle window '$(xdotool getwindowname "$w")' at $(window_area "$w")" >&2; done
  "$peer" --grab "$run_dir/70-failed-mervix.png" >/dev/null 2>&1 || true
  exit 1
fi
mervix=$(wait_window 30 "^走势图\$") || { echo "plan centre: no Mervix window" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window mervix-from-room "$mervix" 1500 || exit 1
pictures_differ || exit 1
ask_close "$mervix" 10 || { echo "plan centre: the Mervix window did not close" >&2; exit 1; }
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
