# The room chat window of the ordinary room 3001 ("彩票交流群"), opened as a
# user opens it: the rooms' tab, then a double click on the room's row under
# "我的Zq群" (the second row; the first, the Brimle room, starts ZqBrimle).
# The window must show with the room's name as its title and the demo
# chat-room server must have answered its member list (request 81) before
# the picture; the window is closed with its close button and the
# friends' tab comes back.
main=$main_win
room_name="彩票交流群"
before_lists=$(log_count "$peer_log" "member list of room 3001")
room=$(open_room "$main" "$client_pid" "$room_name") || { echo "step 15: the room window did not open" >&2; exit 1; }
ok=1
wait_log 20 "$peer_log" "member list of room 3001" "$before_lists" || { echo "step 15: no member list was asked for" >&2; ok=0; }
[ "$ok" = 1 ] && { settled "$(window_area "$room")" 10 || ok=0; }
[ "$ok" = 1 ] && { grab_window room-chat-window "$room" 800 || ok=0; }
at "$room" $(($(window_area "$room" | cut -d, -f3) - 23)) 17
window_gone 5 "$room" || { echo "step 15: the room window did not close" >&2; ok=0; }
back_to_friends_tab "$main" || { echo "step 15: the friend page did not come back" >&2; ok=0; }
[ "$ok" = 1 ]
