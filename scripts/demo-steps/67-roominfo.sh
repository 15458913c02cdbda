# The room information dialog and the host's exit dialog: ZqBrimle for demo
# room 8001 with the demo user as host. "查看/修改群资料" opens the dialog on
# its home page with the host and the managers (room-info-home.png); "成员"
# lists the demo room's members (room-info-members.png); "设置" shows the
# rules (room-info-settings.png); "不能进入" is picked and the close button
# saves it (the peer logs 55). "退出该群" and OK open the exit dialog with the
# members' pictures (host-exit.png); the right arrow and the hand-over button
# open the dialog in its hand-over mode on the member page, the pointer over a
# member's row showing its hand-over button (room-handover.png);
# both are closed.
program_dir=$(dirname "$client")
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --role 0 --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "room info: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
[ "${brimle_args[7]}" = 0 ] || { echo "room info: argument 7 is ${brimle_args[7]}, not the host's 0" >&2; exit 1; }
room_name=${brimle_args[4]}
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
team_before=$(log_count "$brimle_log" "Manager team: ")
settings_before=$(log_count "$peer_log" "demo room request 55 ")
"$program_dir/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-info.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-info.out" >&2; echo "room info: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Manager team: " "$team_before" || { echo "room info: no team listed" >&2; exit 1; }
room_height=$(window_area "$room" | cut -d, -f4)

# system_menu N: the N-th entry of the system menu (the button in the bottom-left corner).
system_menu() {
  local before menu i
  before=$(windows_of "$brimle_pid")
  at "$room" 26 $((room_height - 23))
  menu=$(new_window "$brimle_pid" "$before" 10) || { echo "room info: no system menu" >&2; return 1; }
  for ((i = 0; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
}

# ---- The room information dialog, its three pages.
system_menu 1 || exit 1
info=$(wait_window 10 "^群设置\$" "$brimle_pid") || { echo "room info: no room information dialog" >&2; exit 1; }
[ "$(window_area "$info" | cut -d, -f3,4)" = "634,488" ] || { echo "room info: the dialog is not 634 x 488" >&2; exit 1; }
# page X: the page tab at (X, 128) clicked; the page replaces the one shown and stands still
# (the member page after its wait animation).
page() {
  local shown
  shown=$(look "$(window_area "$info")")
  at "$info" "$1" 128
  changed_settled "$(window_area "$info")" "$shown" 15
}
settled "$(window_area "$info")" 15 || { echo "room info: the dialog did not settle" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-info-home "$info" 500 || exit 1
page 124 || { echo "room info: the member page did not show" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-info-members "$info" 500 || exit 1
page 206 || { echo "room info: the settings page did not show" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-info-settings "$info" 500 || exit 1
# "不能进入", then the close button saves it.
at "$info" 52 340
at "$info" 616 15
wait_log 10 "$peer_log" "demo room request 55 " "$settings_before" || { echo "room info: no settings request" >&2; exit 1; }
window_gone 10 "$info" || { echo "room info: the dialog stayed open" >&2; exit 1; }

# ---- The host's exit dialog and the hand-over.
system_menu 8 || exit 1
prompt=$(wait_window 10 "^提示\$" "$brimle_pid") || { echo "room info: no exit prompt" >&2; exit 1; }
at "$prompt" 316 199
exit_dlg=$(wait_window 10 "^转让群\$" "$brimle_pid") || { echo "room info: no exit dialog" >&2; exit 1; }
settled "$(window_area "$exit_dlg")" 15 || { echo "room info: the exit dialog did not settle" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window host-exit "$exit_dlg" 500 || exit 1
at "$exit_dlg" 374 265
at "$exit_dlg" 388 355
handover=$(wait_window 10 "^群设置\$" "$brimle_pid") || { echo "room info: no hand-over dialog" >&2; exit 1; }
settled "$(window_area "$handover")" 15 || { echo "room info: the hand-over dialog did not settle" >&2; exit 1; }
# The pointer over a member's row shows its hand-over button.
shown=$(look "$(window_area "$handover")")
pointer_in "$handover" 300 255
changed_settled "$(window_area "$handover")" "$shown" || { echo "room info: the row shows no hand-over button under the pointer" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-handover "$handover" 500 || exit 1
at "$handover" 616 15
window_gone 10 "$handover" || { echo "room info: the hand-over dialog stayed open" >&2; exit 1; }
window_gone 10 "$exit_dlg" || { echo "room info: the exit dialog stayed open" >&2; exit 1; }
pictures_differ || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
