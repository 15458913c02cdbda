# Two users chat (two-client run only): the demo user double-clicks 李小红
# on the friend page, pastes a Chinese line into the chat window and presses
# Return; 李小红's client (the second one) double-clicks 演示用户, picks a face
# from the face picker, pastes a Chinese answer and presses Return. Both chat
# windows are grabbed side by side once the server has relayed both lines,
# then closed, and both session pages are grabbed with the partner on top.
# 李小红 logged in after the demo user: the IM server told the first client
# at once (its online list push), so she shows online in its tree, session
# page and chat title.
#
# Positions are read from the windows at run time; what the step relies on:
# - the main window's tabs sit 122 px below its top, friends at 41 px from
#   its left, sessions at 251 px; the friend rows are found on the screen
#   (their head pictures), the first group open;
# - the chat window's input lies 460 px below its top (150 px in), its face
#   button 42 px from its left in the tool row 415 px from its top, its close
#   button 23 px from the right and 21 px from the top.
[ -n "${second_pid:-}" ] || { echo "50-two-client-chat: a two-client step, skipped"; exit 0; }

messages_seen() { [ "$(log_count "$peer_log" "zqpeer: chat message from")" -ge "$1" ]; }
# Pastes $2 into the chat window $1 and sends it with Return.
paste_and_send() {
  at "$1" 150 460
  sleep 0.2
  paste "$2"
  sleep 0.2
  xdotool key Return
}
main_a=$main_win
main_b=$second_win
xdotool windowmove "$main_a" 0 0
xdotool windowmove "$main_b" 640 0
for main in "$main_a" "$main_b"; do
  at "$main" 41 122
  settled "$(window_area "$main")" || exit 1
done

chat_a=$(open_chat "$main_a" "$client_pid" '李小红') || { echo "50-two-client-chat: no chat window of 李小红" >&2; exit 1; }
xdotool windowmove "$chat_a" 0 0
settled "$(chat_head "$chat_a")" || exit 1
paste_and_send "$chat_a" '你好，明天见！'
wait_for 15 messages_seen 1 || { echo "50-two-client-chat: the first message did not reach the server" >&2; exit 1; }

chat_b=$(open_chat "$main_b" "$second_pid" '演示用户') || { echo "50-two-client-chat: no chat window of 演示用户" >&2; exit 1; }
xdotool windowmove "$chat_b" 640 0
settled "$(chat_head "$chat_b")" || exit 1
# The face picker: a new window of the second client at the chat window's left edge.
quiet_for 10 || exit 1
before=$(windows_of "$second_pid")
at "$chat_b" 42 415
picker=$(new_window "$second_pid" "$before" 10) || { echo "50-two-client-chat: the face picker did not open (face button not where the step looks)" >&2; exit 1; }
settled "$(window_area "$picker")" || exit 1
read -r _ _ pw ph < <(window_area "$picker" | tr , ' ')
input=$(area_of "$chat_b" 10 440 400 60)
before=$(look "$input")
# A face in the table's upper left quarter, clear of its edges.
at "$picker" $((pw / 4)) $((ph * 2 / 5))
window_gone 5 "$picker" || { echo "50-two-client-chat: the face picker did not close on a pick" >&2; exit 1; }
changed "$input" "$before" || { echo "50-two-client-chat: the picked face is not in the input" >&2; exit 1; }
grab_window 50-face-picked "$chat_b" || exit 1
paste_and_send "$chat_b" '好的，明天见！不见不散'
wait_for 15 messages_seen 2 || { echo "50-two-client-chat: the answer did not reach the server" >&2; exit 1; }
# Both windows show the answer once they stand still.
settled "$(chat_head "$chat_a")" || exit 1
settled "$(chat_head "$chat_b")" || exit 1
grab_window 50-chat-both-ways "$chat_a" || exit 1

# The chat windows close; the session pages of both list the partner on top.
quiet_for 10 || exit 1
close_window "$chat_a" || { echo "50-two-client-chat: a chat window did not close" >&2; exit 1; }
close_window "$chat_b" || { echo "50-two-client-chat: a chat window did not close" >&2; exit 1; }
for main in "$main_a" "$main_b"; do
  page=$(area_of "$main" 10 140 260 300)
  before=$(look "$page")
  at "$main" 251 122
  changed_settled "$page" "$before" || { echo "50-two-client-chat: a session page did not show" >&2; exit 1; }
done
grab_window 51-session-pages "$main_b" || exit 1
for main in "$main_a" "$main_b"; do
  at "$main" 41 122
done
