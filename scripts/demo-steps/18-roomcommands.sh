# The commands of room 3001 ("彩票交流群"), where the demo account is master.
# Its chat window is opened as in 15-roomchat.sh, and the window's log line
# tells where its room-menu and add-member buttons are. The room menu of a
# master (room-menu.png). The add-member button opens the invitation window
# with the friends who are not in the room; the group "我的好友" is unfolded
# and its second friend chosen by a double click (room-invite.png);
# "完 成" sends the invitation, which the demo IM server logs with the id, and
# the room shows the grey sent line (room-invite-sent.png). "管理成员" of the
# room menu opens the member manager on its member page with the demo
# chat-room server's members; the pointer rests on a member's row, which
# shows its buttons (room-members.png).
#
# Then the owner's exit window, opened with "退出群" of the room's menu on the
# room page: the demo chat-room server answers the creation time and the
# member list, so the window shows the room's age and the members' heads.
# Picture room-exit.png; the window is then closed with its close button and
# the room stays.
main=$main_win
room_name="彩票交流群"
client_log="$(dirname "$client")/Log/ZqClient_$(date +%F).log"
fail() { echo "step 18: $*" >&2; exit 1; }
before_input=$(log_count "$client_log" "room chat window 3001 input at")
room=$(open_room "$main" "$client_pid" "$room_name") || fail "the room window did not open"
# Its close button, 23 px from its right and 17 px from its top.
close_room() { at "$room" $(($(window_area "$room" | cut -d, -f3) - 23)) 17; window_gone 5 "$room"; }
# Whatever fails below, the room window closes again and the friend page comes back.
trap 'close_room >/dev/null 2>&1 || true; back_to_friends_tab "$main" >/dev/null 2>&1 || true' EXIT
wait_log 20 "$client_log" "room chat window 3001 input at" "$before_input" || fail "the window did not report its buttons"
read -r face_y menu_x menu_y add_x add_y < <(sed -n 's/.*room chat window 3001 input at .* face button at [0-9]* \([0-9]*\) room menu at \([0-9]*\) \([0-9]*\) add member at \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4 \5/p' "$client_log" | tail -1)
[ -n "$add_y" ] || fail "the window's log line names no face, room-menu or add-member button"
settled "$(window_area "$room")" 10 || exit 1

# room_menu: the room menu opened by its button (42 x 24) and checked to stand at the button's left
# edge, below it; prints the menu.
room_menu() {
  local before menu room_x room_y menu_left menu_top
  quiet_for 10 >&2 || return 1
  before=$(windows_of "$client_pid")
  at "$room" $((menu_x + 21)) $((menu_y + 12))
  menu=$(new_window "$client_pid" "$before" 10) || return 1
  settled "$(window_area "$menu")" >&2 || return 1
  IFS=, read -r room_x room_y _ _ < <(window_area "$room")
  IFS=, read -r menu_left menu_top _ _ < <(window_area "$menu")
  # A menu's shadow may push its window a few pixels out of the point it opens at.
  if [ $((menu_left - room_x - menu_x)) -lt -8 ] || [ $((menu_left - room_x - menu_x)) -gt 8 ] ||
     [ $((menu_top - room_y - menu_y - 24)) -lt -8 ] || [ $((menu_top - room_y - menu_y - 24)) -gt 10 ]; then
    echo "step 18: the new window at $menu_left,$menu_top is not the room menu" >&2
    return 1
  fi
  echo "$menu"
}

grab_popup room-menu "$room" 300 room_menu || fail "no picture of the room menu"
xdotool key Escape
window_gone 5 "$popup" || fail "the room menu did not close"

# The invitation window.
quiet_for 10 || exit 1
invitations=$(log_count "$client_log" "invitation window of room 3001 friend tree at")
at "$room" $((add_x + 8)) $((add_y + 8))
invite=$(wait_window 10 '^邀请好友加群$' "$client_pid") || fail "the invitation window did not open"
wait_log 10 "$client_log" "invitation window of room 3001 friend tree at" "$invitations" || fail "the invitation window did not report its tree"
read -r tree_x tree_y done_x done_y < <(sed -n 's/.*invitation window of room 3001 friend tree at \([0-9]*\) \([0-9]*\) done button at \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4/p' "$client_log" | tail -1)
settled "$(window_area "$invite")" || exit 1
# The tree (190 x 260) lists the groups folded; "我的好友" is the first, 25 px high below a 5 px padding.
tree=$(area_of "$invite" "$tree_x" "$tree_y" 190 260)
quiet_for 10 || exit 1
shown=$(look "$tree")
at "$invite" $((tree_x + 60)) $((tree_y + 5 + 12))
changed_settled "$tree" "$shown" || fail "the group did not unfold"
# Its friends, those shown online first (赵敏, 李小红, 吴刚 after a full run); which one
# the second row holds depends on who the earlier steps left online, so the
# server's log is checked for an invitation to anyone.
pointer_in "$invite" $((tree_x + 200)) $((tree_y + 130))
rows=$("$peer" --rows "$tree" 2>/dev/null | awk -v top="$(window_area "$invite" | cut -d, -f2)" '{ print int(($1 + $2) / 2) - top }')
y=$(row_at 2 "$rows") || fail "the unfolded group shows no friend"
# The chosen friends' list, right of the add and remove buttons; its rows start
# below the "已选择成员" head, level with the tree's search box.
chosen=$(area_of "$invite" $((tree_x + 190 + 77 + 20)) "$((tree_y - 30))" 180 200)
shown=$(look "$chosen")
at "$invite" $((tree_x + 90)) "$y" double
changed_settled "$chosen" "$shown" || fail "no friend was chosen"
grab_window room-invite "$invite" || fail "no picture of the invitation window"
invited=$(log_count "$peer_log" "zqpeer: room notice from 100200300 room 3001 kind 85 OK for ")
quiet_for 10 || exit 1
chat=$(chat_view "$room")
shown=$(look "$chat")
pushed=$(log_count "$peer_log" "room chat pushed into room 3001")
at "$invite" $((done_x + 34)) $((done_y + 12))
window_gone 5 "$invite" || fail "the invitation window did not close"
wait_log 10 "$peer_log" "zqpeer: room notice from 100200300 room 3001 kind 85 OK for " "$invited" || fail "the server got no invitation"
changed "$chat" "$shown" || fail "the room shows no sent line"
# The sent line is drawn in #c5c5c5, as the times of the earlier lines are;
# it is the last line of the messages (below the head, down to the tool row
# with the face button), wherever the view has scrolled to: once the pushed
# lines fill the view, that is its bottom.
messages=$(area_of "$room" 6 122 380 $((face_y - 6 - 122)))
# F1's lines, pushed every 30 s, may come after it: two rows each (name and time, then the text).
sent_line() {
  local top bottom back
  back=$((1 + 2 * ($(log_count "$peer_log" "room chat pushed into room 3001") - pushed)))
  read -r top bottom < <("$peer" --rows "$messages" 2>/dev/null | tail -n "$back" | head -1)
  [ -n "$bottom" ] || return 1
  IFS=, read -r mx _ mw _ <<<"$messages"
  echo "$mx,$top,$mw,$((bottom - top + 1))"
}
grey_sent_line() { local line; line=$(sent_line) && [ "$(colour_share "$line" "#c5c5c5")" -gt 20 ]; }
if ! wait_for 10 grey_sent_line; then
  # What the rows were taken to be, and the screen, for the report.
  echo "step 18: rows of the messages $messages: $("$peer" --rows "$messages" 2>/dev/null | tr '\n' ' ')," \
    "pushes since the invitation $(($(log_count "$peer_log" "room chat pushed into room 3001") - pushed))" >&2
  "$peer" --grab "$run_dir/18-failed-sent-line.png" >/dev/null 2>&1 || true
  fail "the room's last line is not the grey sent line"
fi
grab_window room-invite-sent "$room" 500 || fail "no picture of the sent line"

# The member page: "管理成员" of a master's room menu ("查看/修改群资料", "修改我的名片", the receive
# modes, "管理成员", "转让群", "退出群").
pages=$(log_count "$client_log" "member page of room 3001 lists")
menu=$(room_menu) || fail "the room menu did not open again"
before=$(windows_of "$client_pid")
xdotool key Down Down Down Down Return
manager=$(new_window "$client_pid" "$before" 10) || fail "no member manager opened"
[ "$(xdotool getwindowname "$manager" 2>/dev/null)" = "成员管理" ] || fail "the new window is not the member manager"
wait_log 10 "$client_log" "member page of room 3001 lists" "$pages" || fail "the member page listed nobody"
read -r count list_x list_y row_h < <(sed -n 's/.*member page of room 3001 lists \([0-9]*\) members at \([0-9]*\) \([0-9]*\) in rows of \([0-9]*\).*/\1 \2 \3 \4/p' "$client_log" | tail -1)
[ "${count:-0}" -ge 2 ] || fail "the member page lists fewer than two members"
settled "$(window_area "$manager")" 10 || exit 1
# The pointer on the second row, a member other than the demo account.
row=$(area_of "$manager" "$list_x" $((list_y + row_h)) 620 "$row_h")
shown=$(look "$row")
quiet_for 8 || exit 1
pointer_in "$manager" $((list_x + 200)) $((list_y + row_h + row_h / 2))
changed_settled "$row" "$shown" || fail "the row shows no buttons under the pointer"
grab_window room-members "$manager" || fail "no picture of the member page"
at "$manager" $((646 - 6 - 10 - 12)) $((6 + 11))
window_gone 5 "$manager" || fail "the member manager did not close"
close_room || fail "the room window did not close"
trap - EXIT
back_to_friends_tab "$main" || fail "the friend page did not come back"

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
