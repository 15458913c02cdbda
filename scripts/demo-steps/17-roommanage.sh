# The member manager of room 3001 ("彩票交流群"), opened with "成员管理" of
# the room's menu on the room page: the demo IM server lists the demo account
# as master and two friends as managers, the demo chat-room server answers
# the room's settings. Pictures room-manager.png (home page) and
# room-settings.png (settings tab). Then the creation wizard from the add
# button of the room group's row (room-wizard.png: the step bar and the
# type tiles): the lottery tile, the name "开奖交流",
# Continue (request 82, answered with room 3003 on the demo chat-room
# server), "完成创建" (the room joins the tree and connects), the success
# notice's first button; room-created.png shows page 3, room-tree-new.png
# the room page with the new room, once the chat-room server has its connect.
main=$main_win
connects=$(log_count "$peer_log" "chat-room connect of room 3003")
open_tab "$main" 111 || { echo "step 17: the room page did not show" >&2; exit 1; }
manager=""
for row in 1 2; do
  quiet_for 8 || exit 1
  before=$(windows_of "$client_pid")
  at "$main" 110 $((188 + 30 * row)) right
  menu=$(new_window "$client_pid" "$before" 10) || continue
  settled "$(window_area "$menu")" || exit 1
  # Ordinary rooms: "发送群消息", then "成员管理".
  before=$(windows_of "$client_pid")
  xdotool key Down Down Return
  other=$(new_window "$client_pid" "$before" 10) || continue
  if [ "$(xdotool getwindowname "$other" 2>/dev/null)" = "成员管理" ] &&
     [ "$(window_area "$other" | cut -d, -f3,4)" = "646,501" ]; then manager=$other; break; fi
  xdotool key Escape
done
[ -n "$manager" ] || { back_to_friends_tab "$main" || true; echo "step 17: no member manager opened" >&2; exit 1; }
ok=1
settled "$(window_area "$manager")" 10 || ok=0
# It reaches into the corner where the win prompts slide up: under load a
# prompt came over it at every try of its pictures for a minute.
[ "$ok" = 1 ] && { clear_of_prompts "$manager" || ok=0; }
# The home tab: the first of the strip below the 113-pixel head.
if [ "$ok" = 1 ]; then
  shown=$(look "$(window_area "$manager")")
  at "$manager" $((6 + 40)) $((6 + 113 + 16))
  changed_settled "$(window_area "$manager")" "$shown" || ok=0
  [ "$ok" = 1 ] && { grab_window room-manager "$manager" 800 || ok=0; }
fi
# The settings tab: the third of the strip below the 113-pixel head.
if [ "$ok" = 1 ]; then
  shown=$(look "$(window_area "$manager")")
  at "$manager" $((6 + 162 + 40)) $((6 + 113 + 16))
  changed_settled "$(window_area "$manager")" "$shown" || ok=0
  [ "$ok" = 1 ] && { grab_window room-settings "$manager" 500 || ok=0; }
fi
# The close button at the head's top right.
at "$manager" $((646 - 6 - 10 - 12)) $((6 + 11))
window_gone 5 "$manager" || { echo "step 17: the member manager did not close" >&2; ok=0; }
[ "$ok" = 1 ] || { back_to_friends_tab "$main" || true; exit 1; }

# The wizard from the add button at the right end of the room group's row.
quiet_for 8 || exit 1
before=$(windows_of "$client_pid")
at "$main" $(($(window_area "$main" | cut -d, -f3) - 6 - 5 - 26)) 160
wizard=$(new_window "$client_pid" "$before" 10) || { back_to_friends_tab "$main" || true; echo "step 17: no wizard" >&2; exit 1; }
[ "$(xdotool getwindowname "$wizard" 2>/dev/null)" = "创建群" ] || { echo "step 17: the new window is not the wizard" >&2; exit 1; }
settled "$(window_area "$wizard")" || exit 1
# The type page: the step bar over the four tiles.
grab_window room-wizard "$wizard" 300 || exit 1
# The lottery tile, top left of the type page.
shown=$(look "$(window_area "$wizard")")
at "$wizard" $((6 + 16 + 112)) $((6 + 62 + 100))
# The name field takes the focus, and its cursor blinks: the page changes but never stands still.
changed "$(window_area "$wizard")" "$shown" || { echo "step 17: the information page did not show" >&2; exit 1; }
paste "开奖交流"
continue_x=$((6 + 543 - 15 - 40))
bottom_y=$((6 + 410 - 22))
shown=$(look "$(window_area "$wizard")")
at "$wizard" "$continue_x" "$bottom_y"
changed_settled "$(window_area "$wizard")" "$shown" 15 || { echo "step 17: no answer to the create request" >&2; exit 1; }
before=$(windows_of "$client_pid")
at "$wizard" "$continue_x" "$bottom_y"
notice=$(new_window "$client_pid" "$before" 10) || { echo "step 17: no success notice" >&2; exit 1; }
settled "$(window_area "$notice")" || exit 1
shown=$(look "$(window_area "$wizard")")
# Its first button, left of the last at the bottom right.
at "$notice" $((6 + 450 - 10 - 70 - 6 - 35)) $((6 + 220 - 21))
window_gone 5 "$notice" || { echo "step 17: the notice did not close" >&2; exit 1; }
window_visible "$wizard" || { echo "step 17: the wizard closed instead of showing its last page" >&2; exit 1; }
changed_settled "$(window_area "$wizard")" "$shown" || exit 1
grab_window room-created "$wizard" 500 || exit 1
# "完 成" where Continue stood.
at "$wizard" $((6 + 543 - 15 - 34)) "$bottom_y"
window_gone 5 "$wizard" || { echo "step 17: the wizard did not close" >&2; exit 1; }
wait_log 20 "$peer_log" "chat-room connect of room 3003" "$connects" || { echo "step 17: the new room did not connect" >&2; exit 1; }
settled "$(tab_page "$main")" 10 || exit 1
grab_window room-tree-new "$main" 500 || exit 1
back_to_friends_tab "$main" || { echo "step 17: the friend page did not come back" >&2; exit 1; }
