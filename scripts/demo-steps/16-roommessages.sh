# Room chat in the ordinary room 3001 ("彩票交流群"): the window is opened as
# in 15-roomchat.sh; the user pastes a Chinese line into the input, picks a
# face in the face picker and presses Return. The picture is taken once the
# demo chat-room server has relayed the line and pushed F1's line (every
# 30 s), with the member column (role icons, grey offline members) in view;
# the window is closed again.
main=$main_win
room_name="彩票交流群"
client_log="$(dirname "$client")/Log/ZqClient_$(date +%F).log"
before_lists=$(log_count "$peer_log" "member list of room 3001")
before_input=$(log_count "$client_log" "room chat window 3001 input at")
room=$(open_room "$main" "$client_pid" "$room_name") || { echo "step 16: the room window did not open" >&2; exit 1; }
ok=1
wait_log 20 "$peer_log" "member list of room 3001" "$before_lists" || { echo "step 16: no member list was asked for" >&2; ok=0; }
[ "$ok" = 1 ] && { wait_log 20 "$client_log" "room chat window 3001 input at" "$before_input" || { echo "step 16: the window did not report its input" >&2; ok=0; }; }
if [ "$ok" = 1 ]; then
  read -r input_x input_y face_x face_y < <(sed -n 's/.*room chat window 3001 input at \([0-9]*\) \([0-9]*\) face button at \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4/p' "$client_log" | tail -1)
  settled "$(window_area "$room")" 10 || ok=0
fi
if [ "$ok" = 1 ]; then
  before_relayed=$(log_count "$peer_log" "room chat relayed in room 3001")
  before_pushed=$(log_count "$peer_log" "room chat pushed into room 3001")
  at "$room" $((input_x + 40)) $((input_y + 20))
  paste "大家好，今晚开奖见！"
  before=$(windows_of "$client_pid")
  at "$room" $((face_x + 11)) $((face_y + 11))
  picker=$(new_window "$client_pid" "$before" 10) || { echo "step 16: no face picker" >&2; ok=0; }
fi
if [ "$ok" = 1 ]; then
  settled "$(window_area "$picker")" || ok=0
  read -r _ _ pw ph < <(window_area "$picker" | tr , ' ')
  # A face in the table's upper left quarter, clear of its edges.
  at "$picker" $((pw / 4)) $((ph * 2 / 5))
  window_gone 10 "$picker" || { echo "step 16: the face picker stayed open" >&2; ok=0; }
fi
if [ "$ok" = 1 ]; then
  at "$room" $((input_x + 200)) $((input_y + 20))
  xdotool key --clearmodifiers Return
  wait_log 20 "$peer_log" "room chat relayed in room 3001" "$before_relayed" || { echo "step 16: the server relayed no line" >&2; ok=0; }
fi
[ "$ok" = 1 ] && { wait_log 40 "$peer_log" "room chat pushed into room 3001" "$before_pushed" || { echo "step 16: F1 said nothing" >&2; ok=0; }; }
# F1's face moves: the member column is what must have settled.
[ "$ok" = 1 ] && { settled "$(area_of "$room" $(($(window_area "$room" | cut -d, -f3) - 205)) 120 197 300)" 10 || ok=0; }
[ "$ok" = 1 ] && { grab_window room-chat-messages "$room" 1500 || ok=0; }
at "$room" $(($(window_area "$room" | cut -d, -f3) - 23)) 17
window_gone 5 "$room" || { echo "step 16: the room window did not close" >&2; ok=0; }
back_to_friends_tab "$main" || { echo "step 16: the friend page did not come back" >&2; ok=0; }
[ "$ok" = 1 ]
