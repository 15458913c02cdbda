# The owner's exit window of room 3001 ("彩票交流群"), opened with "退出群"
# of the room's menu on the room page, where the demo account is master: the
# demo chat-room server answers the creation time and the member list, so
# the window shows the room's age and the members' heads. Picture
# room-exit.png; the window is then closed with its close button and the
# room stays.
main=$main_win
open_tab "$main" 111 || { echo "step 18: the room page did not show" >&2; exit 1; }
exit_win=""
exits=$(log_count "$peer_log" "exit-window members of room 3001")
for row in 1 2; do
  quiet_for 8 || exit 1
  before=$(windows_of "$client_pid")
  at "$main" 110 $((188 + 30 * row)) right
  menu=$(new_window "$client_pid" "$before" 10) || continue
  settled "$(window_area "$menu")" || exit 1
  # Ordinary rooms of their master: "发送群消息", "成员管理", then "退出群".
  before=$(windows_of "$client_pid")
  xdotool key Down Down Down Return
  other=$(new_window "$client_pid" "$before" 10) || continue
  if [ "$(xdotool getwindowname "$other" 2>/dev/null)" = "退出群 - 彩票交流群" ] &&
     [ "$(window_area "$other" | cut -d, -f3,4)" = "460,401" ]; then exit_win=$other; break; fi
  xdotool key Escape
done
[ -n "$exit_win" ] || { back_to_friends_tab "$main" || true; echo "step 18: no exit window opened" >&2; exit 1; }
ok=1
# The members' heads arrive with the answer to 112 and change the strip.
wait_log 10 "$peer_log" "exit-window members of room 3001" "$exits" || ok=0
[ "$ok" = 1 ] && { settled "$(window_area "$exit_win")" 10 || ok=0; }
[ "$ok" = 1 ] && { grab_window room-exit "$exit_win" 800 || ok=0; }
# The close button at the title bar's right end.
at "$exit_win" $((460 - 6 - 16)) $((6 + 16))
window_gone 5 "$exit_win" || { echo "step 18: the exit window did not close" >&2; ok=0; }
back_to_friends_tab "$main" || { echo "step 18: the friend page did not come back" >&2; exit 1; }
[ "$ok" = 1 ] || exit 1
