# Two users chat (two-client run only): the demo user double-clicks 李小红
# on the friend page, pastes a Chinese line into the chat window and presses
# Return; 李小红's client (the second one) double-clicks 演示用户, picks a face
# from the face picker, pastes a Chinese answer and presses Return. Both chat
# windows are grabbed side by side, then closed, and both session pages are
# grabbed with the partner on top.
#
# Positions are read from the windows at run time; what the step relies on:
# - the main window's tabs sit 122 px below its top, friends at 41 px from
#   its left, sessions at 251 px; friend rows are 30 px apart from 188 px
#   below its top, the first group open;
# - the chat window's input lies 460 px below its top (150 px in), its face
#   button 42 px from its left in the tool row 415 px from its top, its close
#   button 23 px from the right and 21 px from the top.
[ -n "${second_pid:-}" ] || { echo "50-two-client-chat: a two-client step, skipped"; exit 0; }

chat_wait() { # seconds, then a command that must succeed
  local tries=$(($1 * 10)); shift
  for _ in $(seq 1 "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
window_of() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1; }
click() { xdotool mousemove --sync "$1" "$2" click ${3:+--repeat 2 --delay 80} 1; sleep 0.3; }
messages_seen() { [ "$(grep -c "zqpeer: chat message from" "$run_dir/zqpeer.log")" -ge "$1" ]; }
# Pastes $2 into the chat window $1 and sends it with Return.
paste_and_send() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  click $((X + 150)) $((Y + 460))
  printf '%s' "$2" | xclip -selection clipboard
  xdotool key --clearmodifiers ctrl+v
  sleep 0.3
  xdotool key Return
}
# Double-clicks the friend rows of main window $1 (client $2) until the chat window named $3 opens.
open_chat() {
  local main=$1 pid=$2 name=$3 row
  eval "$(xdotool getwindowgeometry --shell "$main")"
  local mx=$X my=$Y
  click $((mx + 41)) $((my + 122))
  for row in 0 1 2 3 4 5 6; do
    click $((mx + 67)) $((my + 188 + 30 * row)) double
    if chat_wait 3 window_of "$pid" "^$name\$" >/dev/null; then
      window_of "$pid" "^$name\$"
      return 0
    fi
    # Somebody else's window: closed again.
    for other in $(xdotool search --all --onlyvisible --pid "$pid" --name '.'); do
      [ "$other" = "$main" ] && continue
      eval "$(xdotool getwindowgeometry --shell "$other")"
      click $((X + WIDTH - 23)) $((Y + 21))
    done
  done
  return 1
}

main_a=$(window_of "$client_pid" '^Zq彩票管家$')
main_b=$(window_of "$second_pid" '^Zq彩票管家$')
if [ -z "$main_a" ] || [ -z "$main_b" ]; then echo "50-two-client-chat: a main window is missing" >&2; exit 1; fi
xdotool windowmove "$main_a" 0 0
xdotool windowmove "$main_b" 640 0
sleep 0.5

chat_a=$(open_chat "$main_a" "$client_pid" '李小红') || { echo "50-two-client-chat: no chat window of 李小红" >&2; exit 1; }
xdotool windowmove "$chat_a" 0 0
sleep 0.5
paste_and_send "$chat_a" '你好，明天见！'
chat_wait 10 messages_seen 1 || { echo "50-two-client-chat: the first message did not reach the server" >&2; exit 1; }
sleep 1

chat_b=$(open_chat "$main_b" "$second_pid" '演示用户') || { echo "50-two-client-chat: no chat window of 演示用户" >&2; exit 1; }
xdotool windowmove "$chat_b" 640 0
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$chat_b")"
before=$(xdotool search --all --onlyvisible --pid "$second_pid" --name '.' | sort)
click $((X + 42)) $((Y + 415))
picker=""
# The picker: a new window of the second client at the chat window's left edge
# (other pop-ups, such as a draw notice, may come meanwhile).
find_picker() {
  local candidate
  for candidate in $(comm -13 <(echo "$before") <(xdotool search --all --onlyvisible --pid "$second_pid" --name '.' | sort)); do
    eval "$(xdotool getwindowgeometry --shell "$candidate")"
    if [ "$X" -ge "$chat_x" ] && [ "$X" -le $((chat_x + 20)) ]; then picker=$candidate; return 0; fi
  done
  return 1
}
chat_x=$X
if chat_wait 3 find_picker; then
  eval "$(xdotool getwindowgeometry --shell "$picker")"
  # A face in the table's upper left quarter, clear of its edges.
  click $((X + WIDTH / 4)) $((Y + HEIGHT * 2 / 5))
  grab_screen 50-face-picked 500
else
  echo "50-two-client-chat: the face picker did not open (face button not where the step looks)" >&2
fi
paste_and_send "$chat_b" '好的，明天见！不见不散'
chat_wait 10 messages_seen 2 || { echo "50-two-client-chat: the answer did not reach the server" >&2; exit 1; }
grab_screen 50-chat-both-ways 1500

# The chat windows close; the session pages of both list the partner on top.
for chat in "$chat_a" "$chat_b"; do
  eval "$(xdotool getwindowgeometry --shell "$chat")"
  click $((X + WIDTH - 23)) $((Y + 21))
done
sleep 0.5
for main in "$main_a" "$main_b"; do
  eval "$(xdotool getwindowgeometry --shell "$main")"
  click $((X + 251)) $((Y + 122))
done
grab_screen 51-session-pages 1000
for main in "$main_a" "$main_b"; do
  eval "$(xdotool getwindowgeometry --shell "$main")"
  click $((X + 41)) $((Y + 122))
done
