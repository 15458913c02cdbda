# The host's administration of the Brimle room window: ZqBrimle for demo room
# 8001 started with the demo user as host (argument 7 = 0). From the system
# menu "修改群图标" the third picture is clicked (room-picture.png) and OK
# saves it: the title picture changes. "查看/修改群资料" opens the room
# information dialog; "修改资料" opens the edit dialog, a Chinese name is typed
# (room-edit.png) and saved: the title bar shows it. "权限设置" shows the
# manager's words from the Brimle peer (room-permissions.png); "踢人" is
# unticked and OK saves the manager's word without it.
program_dir=$(dirname "$client")
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --role 0 --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "room admin: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
[ "${brimle_args[7]}" = 0 ] || { echo "room admin: argument 7 is ${brimle_args[7]}, not the host's 0" >&2; exit 1; }
room_name=${brimle_args[4]}
new_name="云海乐彩友会"
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
team_before=$(log_count "$brimle_log" "Manager team: ")
picture_before=$(log_count "$peer_log" "demo room request 79 ")
edit_before=$(log_count "$peer_log" "demo room request 51 ")
limits_before=$(log_count "$peer_log" "demo room request 64 ")
"$program_dir/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-admin.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-admin.out" >&2; echo "room admin: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Manager team: " "$team_before" || { echo "room admin: no team listed" >&2; exit 1; }
grep -F "Manager team: " "$brimle_log" | tail -1 | grep -qF "own role 0" || { echo "room admin: the demo user is not the host" >&2; exit 1; }
room_height=$(window_area "$room" | cut -d, -f4)

# system_menu N: the N-th entry of the system menu (the button in the bottom-left corner).
system_menu() {
  local before menu i
  before=$(windows_of "$brimle_pid")
  at "$room" 26 $((room_height - 23))
  menu=$(new_window "$brimle_pid" "$before" 10) || { echo "room admin: no system menu" >&2; return 1; }
  for ((i = 0; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
}

# ---- The room picture.
system_menu 3 || exit 1
picture=$(wait_window 10 "^更换群头像\$" "$brimle_pid") || { echo "room admin: no picture dialog" >&2; exit 1; }
settled "$(window_area "$picture")" 10 || { echo "room admin: the picture dialog did not settle" >&2; exit 1; }
shown=$(look "$(window_area "$picture")")
at "$picture" 188 117
changed_settled "$(window_area "$picture")" "$shown" || { echo "room admin: the third picture was not chosen" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-picture "$picture" 500 || exit 1
at "$picture" 400 372
wait_log 10 "$peer_log" "demo room request 79 " "$picture_before" || { echo "room admin: no picture request" >&2; exit 1; }
window_gone 10 "$picture" || { echo "room admin: the picture dialog stayed open" >&2; exit 1; }
chosen=$(grep -F "demo room request 79 " "$peer_log" | tail -1 | sed 's/.*picture //')
wait_log 10 "$brimle_log" "room window icon: picture $chosen," || { echo "room admin: the title picture did not change to $chosen" >&2; exit 1; }

# ---- The room record.
system_menu 1 || exit 1
# Found by its title: a tip ZqBrimle pops up meanwhile is a new window of it too.
info=$(wait_window 10 "^群设置\$" "$brimle_pid") || { echo "room admin: no room information dialog" >&2; exit 1; }
settled "$(window_area "$info")" 10 || { echo "room admin: the room information dialog did not settle" >&2; exit 1; }
# "修改资料" in the dialog's top area, right.
at "$info" 564 84
edit=$(wait_window 10 "^修改群资料\$" "$brimle_pid") || { echo "room admin: no edit dialog" >&2; exit 1; }
settled "$(window_area "$edit")" 10 || { echo "room admin: the edit dialog did not settle" >&2; exit 1; }
at "$edit" 180 173
xdotool key ctrl+a
shown=$(look "$(window_area "$edit")")
paste "$new_name"
changed_settled "$(window_area "$edit")" "$shown" || { echo "room admin: the new name did not arrive in the name box" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-edit "$edit" 500 || exit 1
# The room name in the window's own title bar, right of the room picture.
title_area=$(area_of "$room" 45 10 160 30)
title_before=$(look "$title_area")
at "$edit" 584 468
wait_log 10 "$peer_log" "demo room request 51 name $new_name" "$edit_before" || { echo "room admin: no edit request with the new name" >&2; exit 1; }
changed "$title_area" "$title_before" || { echo "room admin: the title bar did not change to $new_name" >&2; exit 1; }
window_gone 10 "$edit" || { echo "room admin: the edit dialog stayed open" >&2; exit 1; }

# ---- The role permissions: "权限设置" on the member page ("成员").
shown=$(look "$(window_area "$info")")
at "$info" 124 128
changed_settled "$(window_area "$info")" "$shown" 15 || { echo "room admin: the member page did not show" >&2; exit 1; }
# The page's wait animation may still hold the button back: pressed until the dialog opens.
limits=""
for _ in 1 2 3; do
  at "$info" 177 161
  limits=$(wait_window 5 "^权限设置\$" "$brimle_pid" 2>/dev/null) && break
done
[ -n "$limits" ] || { echo "room admin: no permissions dialog" >&2; exit 1; }
# The manager's words from the Brimle peer fill the dialog.
settled "$(window_area "$limits")" 10 || { echo "room admin: the permissions dialog did not settle" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-permissions "$limits" 500 || exit 1
# "踢人" (the manager's removal right) unticked, then OK: the peer keeps the manager's word without it.
at "$limits" 308 156
at "$limits" 397 393
wait_log 10 "$peer_log" "demo room request 64 " "$limits_before" || { echo "room admin: no permissions request" >&2; exit 1; }
grep -F "demo room request 64 " "$peer_log" | tail -1 | grep -qF "role 1 word 7" || { echo "room admin: the manager's word still has the removal bit" >&2; exit 1; }
window_gone 10 "$limits" || { echo "room admin: the permissions dialog stayed open" >&2; exit 1; }
pictures_differ || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
