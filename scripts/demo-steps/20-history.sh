# The demo friend's conversation as a user browses it. The demo IM server
# relays five messages of 张伟 after the first login of a day, two stamped
# yesterday and three today; the client stores them in its chat history.
# The user double-clicks 张伟 on the friend page, presses "消息记录" in the
# chat window, opens the calendar (yesterday and today marked), and picks
# yesterday with the keyboard (Left, Return).
#
# Positions are read from the windows at run time; what the step relies on:
# - the friend page shows 张伟 among the first friend rows (found on the
#   screen by their head pictures); a chat window of somebody else is closed
#   again and the next row tried;
# - the chat window's "消息记录" button sits 400 px from its left and 415 px
#   from its top edge (the tool row above the input), and its close button
#   23 px from the right, 21 px from the top; the history panel takes the
#   advertisement column's place at the right edge, and its calendar button
#   sits 349 px from the widened window's right and 20 px from its bottom.
# Checks: the history opens (the window grows wider), the calendar shows
# over the panel (the panel changes), yesterday's page replaces it and is not
# today's. Win prompts are closed and no draw comes while the step clicks.
wait_log 20 "$peer_log" "history demo:" || { echo "20-history: the demo friend's messages were not relayed" >&2; exit 1; }
main=$main_win
chat=""
quiet_for 5 || exit 1
at "$main" 41 122
friends=$(friend_rows "$main")
for row in 1 2 3 4; do
  y=$(row_at "$row" "$friends") || break
  quiet_for 8 || exit 1
  before=$(windows_of "$client_pid")
  at "$main" 67 "$y" double
  opened=$(new_window "$client_pid" "$before" 10) || continue
  if [ "$(xdotool getwindowname "$opened")" = 张伟 ]; then chat=$opened; break; fi
  # Another friend's window: closed again by its close button.
  at "$opened" $(($(window_area "$opened" | cut -d, -f3) - 23)) 21
  window_gone 5 "$opened" || { echo "20-history: a chat window did not close" >&2; exit 1; }
done
[ -n "$chat" ] || { echo "20-history: no chat window of 张伟" >&2; exit 1; }
# At the screen's left edge, so that the widened window fits on the screen.
xdotool windowmove "$chat" 0 0
settled "$(chat_head "$chat")" || exit 1
narrow=$(window_area "$chat" | cut -d, -f3)
widened() { [ "$(window_area "$chat" | cut -d, -f3)" -gt $((narrow + 100)) ]; }
# The history, the calendar and yesterday's page without a draw between, as
# a win prompt could take the keys.
quiet_for 20 || exit 1
at "$chat" 400 415
if ! wait_for 10 widened; then
  echo "20-history: \"消息记录\" did not open the history (button not where the step looks)" >&2
  exit 1
fi
settled "$(chat_head "$chat")" || exit 1
grab_window 20-history-today "$chat" || exit 1

# The history panel: the right part of the widened window, above its button row.
read -r cx cy cw ch < <(window_area "$chat" | tr , ' ')
panel="$((cx + narrow)),$((cy + 40)),$((cw - narrow - 10)),$((ch - 80))"
today=$(look "$panel")
at "$chat" $((cw - 349)) $((ch - 20))
# The calendar opens over the panel's rows.
changed_settled "$panel" "$today" || { echo "20-history: the calendar did not open" >&2; exit 1; }
grab_window 21-history-calendar "$chat" || exit 1
calendar=$(look "$panel")
xdotool key Left Return
# The calendar closes and yesterday's page replaces today's.
changed_settled "$panel" "$calendar" || { echo "20-history: yesterday's page did not show" >&2; exit 1; }
look_differs "$(look "$panel")" "$today" || { echo "20-history: the panel still shows today's page" >&2; exit 1; }
grab_window 22-history-yesterday "$chat" || exit 1

# Leaves the main window as it was: the chat window (and its history) closes.
at "$chat" $(($(window_area "$chat" | cut -d, -f3) - 23)) 21
window_gone 5 "$chat" || { echo "20-history: the chat window did not close" >&2; exit 1; }
