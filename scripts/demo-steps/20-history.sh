# The demo friend's conversation as a user browses it. The demo IM server
# relays five messages of 张伟 (account F0) after the login, two stamped
# yesterday and three today; the client stores them in its chat history.
# The user double-clicks 张伟 on the friend page, presses "消息记录" in the
# chat window, opens the calendar (yesterday and today marked), and picks
# yesterday with the keyboard (Left, Return).
#
# Positions are read from the windows at run time; what the step relies on:
# - the friend page shows 张伟 among the first four rows of the first group
#   (rows 30 px apart from 188 px below the main window's top);
# - the chat window's "消息记录" button sits 400 px from its left and 415 px
#   from its top edge (the tool row above the input), and its close button
#   23 px from the right, 21 px from the top; the history panel's calendar button then sits 322 px from
#   the widened window's right and 20 px from its bottom. The opening is checked by the window growing wider, so a
#   moved button is reported instead of pictures of the wrong window.

history_wait() { # seconds, then a command that must succeed
  local tries=$(($1 * 10)); shift
  for _ in $(seq 1 "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
history_click() { xdotool mousemove "$1" "$2" click ${3:+--repeat 2 --delay 80} 1; }

if ! history_wait 15 grep -q "history demo: 5 messages" "$run_dir/zqpeer.log"; then
  echo "20-history: the demo friend's messages were not relayed" >&2; exit 1
fi
main_win=$(xdotool search --name '^Zq彩票管家$' | head -1)
[ -n "$main_win" ] || { echo "20-history: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main_win")"
main_x=$X main_y=$Y
chat_win=""
for row in 0 1 2 3; do
  before=$(xdotool search --onlyvisible --name '.' | sort)
  history_click $((main_x + 67)) $((main_y + 188 + 30 * row)) double
  if history_wait 3 xdotool search --onlyvisible --name '^张伟$' >/dev/null; then
    chat_win=$(xdotool search --onlyvisible --name '^张伟$' | head -1)
    break
  fi
  # Another friend's window: closed again by its close button.
  for other in $(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '.' | sort)); do
    eval "$(xdotool getwindowgeometry --shell "$other")"
    history_click $((X + WIDTH - 23)) $((Y + 21))
  done
done
[ -n "$chat_win" ] || { echo "20-history: no chat window of 张伟" >&2; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$chat_win")"
narrow=$WIDTH
history_click $((X + 400)) $((Y + 415))
widened() { eval "$(xdotool getwindowgeometry --shell "$chat_win")"; [ "$WIDTH" -gt $((narrow + 100)) ]; }
if ! history_wait 3 widened; then
  echo "20-history: \"消息记录\" did not open the history (button not where the step looks)" >&2
  history_click $((X + WIDTH - 23)) $((Y + 21))
  exit 1
fi
grab_screen 20-history-today 1000
eval "$(xdotool getwindowgeometry --shell "$chat_win")"
history_click $((X + WIDTH - 322)) $((Y + HEIGHT - 20))
grab_screen 21-history-calendar 800
xdotool key Left Return
grab_screen 22-history-yesterday 800
# Leaves the main window as it was: the history closes, then the chat window.
eval "$(xdotool getwindowgeometry --shell "$chat_win")"
history_click $((X + 400)) $((Y + 415))
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$chat_win")"
history_click $((X + WIDTH - 23)) $((Y + 21))
sleep 0.5
