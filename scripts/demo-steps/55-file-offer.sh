# A file and a shake between two users (two-client run only): the demo
# user opens the chat with 李小红, chooses "发送文件" under the file button,
# pastes a demo file's path into the file dialog and presses Return; 李小红's
# client (the second one) opens the chat with 演示用户 and clicks "接收" on
# the file row. The file goes peer to peer through the P2P server; once it
# lies byte for byte in 李小红's receive folder both chat windows are grabbed
# with their finish notices. 李小红 then shakes the demo user's window, which
# is grabbed once the server has relayed the shake and the line is shown.
#
# Positions are read from the windows at run time; what the step relies on:
# - the chat window's tool row lies 415 px below its top, the shake button
#   70 px and the file button 126 px from its left; the file menu opens
#   below the button with "发送文件" as its first item, 14 px down;
# - Qt's file dialog opens with its file-name field focused;
# - a receiving row's "接收" button sits on the file page at the chat
#   window's right, $accept_dx px from its right edge and $accept_dy px from
#   its top (the first row).
[ -n "${second_pid:-}" ] || { echo "55-file-offer: a two-client step, skipped"; exit 0; }

accept_dx=136
accept_dy=184
demo_file="$HOME/Documents/晨光球走势分析.pdf"
received="$second_home/Documents/ZqClient Files/100200301/RecvFiles/$(basename "$demo_file")"
# 300 KB of a fixed pattern, made anew for each run.
mkdir -p "$(dirname "$demo_file")"
rm -f "$received"
python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 131 + i // 4099) & 255 for i in range(300 * 1024)))' >"$demo_file"

main_a=$main_win
main_b=$second_win
xdotool windowmove "$main_a" 0 0
# The second main window at the screen's right edge, clear of the first
# chat window once its file page has widened it.
xdotool windowmove "$main_b" $((1280 - $(window_area "$main_b" | cut -d, -f3))) 0
for main in "$main_a" "$main_b"; do
  at "$main" 41 122
  settled "$(window_area "$main")" || exit 1
done

chat_a=$(open_chat "$main_a" "$client_pid" '李小红') || { echo "55-file-offer: no chat window of 李小红" >&2; exit 1; }
xdotool windowmove "$chat_a" 0 0
settled "$(chat_head "$chat_a")" || exit 1

# "发送文件" in the file button's menu, then the file dialog.
quiet_for 10 || exit 1
before=$(windows_of "$client_pid")
at "$chat_a" 126 415
menu=$(new_window "$client_pid" "$before" 10) || { echo "55-file-offer: the file menu did not open" >&2; exit 1; }
before=$(windows_of "$client_pid")
at "$menu" 40 14
dialog=$(new_window "$client_pid" "$before" 10) || { echo "55-file-offer: no file dialog" >&2; exit 1; }
# Its file-name field has the focus (and a blinking cursor, so it never settles).
[ "$(xdotool getwindowname "$dialog")" = "Open" ] || { echo "55-file-offer: no file dialog" >&2; exit 1; }
wait_for 5 eval '[ "$(xdotool getactivewindow 2>/dev/null)" = "$dialog" ]' || true
paste "$demo_file"
sleep 0.2
xdotool key Return
window_gone 10 "$dialog" || { echo "55-file-offer: the file dialog did not close" >&2; exit 1; }

# 李小红 opens the chat and accepts the row.
settled "$(window_area "$chat_a")" || exit 1
chat_b=$(open_chat "$main_b" "$second_pid" '演示用户') || {
  "$peer" --grab "$run_dir/55-failed.png" >/dev/null
  echo "55-file-offer: no chat window of 演示用户" >&2
  exit 1
}
wait_for 15 eval '[ "$(window_area "$chat_b" | cut -d, -f3)" -gt 700 ]' || {
  echo "55-file-offer: the second client's chat window shows no file page" >&2
  exit 1
}
# The file page (the input's cursor blinks, so not the whole window).
settled "$(area_of "$chat_b" $(($(window_area "$chat_b" | cut -d, -f3) - 360)) 80 350 200)" || exit 1
at "$chat_b" $(($(window_area "$chat_b" | cut -d, -f3) - accept_dx)) "$accept_dy"
wait_for 60 eval '[ -f "$received" ] && cmp -s "$received" "$demo_file"' || {
  echo "55-file-offer: the file did not arrive whole in the second client's receive folder" >&2
  exit 1
}
settled "$(chat_head "$chat_a")" || exit 1
settled "$(chat_head "$chat_b")" || exit 1
quiet_for 10 || exit 1
xdotool windowraise "$chat_a"
settled "$(chat_head "$chat_a")" || exit 1
grab_window file-offer-sender "$chat_a" || exit 1
xdotool windowraise "$chat_b"
settled "$(chat_head "$chat_b")" || exit 1
grab_window file-offer-receiver "$chat_b" || exit 1

# 李小红 shakes the demo user's window.
shakes=$(log_count "$peer_log" "zqpeer: shake from 100200301")
view_a=$(chat_view "$chat_a")
shown=$(look "$view_a")
at "$chat_b" 70 415
wait_log 15 "$peer_log" "zqpeer: shake from 100200301" "$shakes" || exit 1
xdotool windowraise "$chat_a"
changed_settled "$view_a" "$shown" || { echo "55-file-offer: the shake did not show in the demo user's window" >&2; exit 1; }
grab_window shake-received "$chat_a" || exit 1

quiet_for 10 || exit 1
close_window "$chat_a" || { echo "55-file-offer: a chat window did not close" >&2; exit 1; }
close_window "$chat_b" || { echo "55-file-offer: a chat window did not close" >&2; exit 1; }
