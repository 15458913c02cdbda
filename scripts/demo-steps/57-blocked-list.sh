# The block list from a temporary chat (two-client run only): the demo user
# opens the room 彩票交流群 and double-clicks another member; in
# that temporary chat the block button asks whether to block the member, and
# the question's link "管理屏蔽名单" shows the block list the demo IM server
# keeps for the demo user (blocked-list.png). The list, the question (not
# answered: nobody is blocked), the chat and the room close again.
#
# Positions are read from the windows at run time; what the step relies on:
# - the room window, moved to (300, 0), lists its members at its right, the
#   third row ($member_x, $member_y) a member other than the user;
# - the temporary chat's block button at ($shield_x, $shield_y);
# - the question's link $link_dx px from its left and $link_dy px from its
#   bottom, its cancel button 50 px from its right at the same height; the
#   block list's close button 22 px from its right and 24 px from its top;
# - the room window's close button 23 px from its right and 17 px from its top.
[ -n "${second_pid:-}" ] || { echo "57-blocked-list: a two-client step, skipped"; exit 0; }
failed() {
  "$peer" --grab "$run_dir/57-failed-$1.png" >/dev/null 2>&1 || true
  echo "57-blocked-list: $2" >&2
  exit 1
}
# The room window's third member row and the temporary chat's block button.
member_x=497
member_y=341
shield_x=196
shield_y=60
# The block question's link, from its left and bottom edges.
link_dx=53
link_dy=28
main=$main_win
room_name="彩票交流群"
lists=$(log_count "$peer_log" "member list of room 3001")
xdotool windowmove "$main" 0 0
settled "$(window_area "$main")" || exit 1
room=$(open_room "$main" "$client_pid" "$room_name") || failed room "the room window did not open"
wait_log 20 "$peer_log" "member list of room 3001" "$lists" || failed room "no member list was asked for"
xdotool windowmove "$room" 300 0
settled "$(window_area "$room")" 10 || exit 1
# The member list's third row: 陈静.
quiet_for 10 || exit 1
before=$(windows_of "$client_pid")
at "$room" "$member_x" "$member_y" double
chat=$(new_window "$client_pid" "$before" 10) || failed chat "no temporary chat opened"
xdotool windowmove "$chat" 0 100
settled "$(chat_head "$chat")" || exit 1
before=$(windows_of "$client_pid")
at "$chat" "$shield_x" "$shield_y"
question=$(new_window "$client_pid" "$before" 10) || failed question "the block button asked nothing"
settled "$(window_area "$question")" || exit 1
blocks=$(log_count "$peer_log" "ImLoginPeer: 100200300 blocks")
before=$(windows_of "$client_pid")
at "$question" "$link_dx" $(($(window_area "$question" | cut -d, -f4) - link_dy))
list=$(new_window "$client_pid" "$before" 10) || failed list "the link showed no block list"
settled "$(window_area "$list")" || exit 1
# The server's entry shows below the column titles.
[ -n "$("$peer" --rows "$(area_of "$list" 20 128 340 100)" 2>/dev/null)" ] || failed list "the block list shows no entry"
grab_window blocked-list "$list" || exit 1

# Closed again: the list, the question unanswered, the chat and the room.
at "$list" $(($(window_area "$list" | cut -d, -f3) - 22)) 24
window_gone 5 "$list" || failed list "the block list did not close"
at "$question" $(($(window_area "$question" | cut -d, -f3) - 50)) $(($(window_area "$question" | cut -d, -f4) - link_dy))
window_gone 5 "$question" || failed question "the question did not close"
[ "$(log_count "$peer_log" "ImLoginPeer: 100200300 blocks")" = "$blocks" ] || failed question "somebody was blocked"
close_window "$chat" || failed chat "the chat did not close"
at "$room" $(($(window_area "$room" | cut -d, -f3) - 23)) 17
window_gone 5 "$room" || failed room "the room window did not close"
back_to_friends_tab "$main" || failed room "the friend page did not come back"
