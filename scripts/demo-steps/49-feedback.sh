# The problem report as a new user first tries it: "问题反馈" from the main
# menu (its second entry), a Chinese title and content typed, a wrong check
# code, then "提 交": the window says the code is wrong, keeps title and
# content, empties the code and draws a new one (feedback-wrong-code.png,
# with the notice moved below the window). Nothing reaches the demo IM
# server; the notice and the window close again.
#
# Positions in the 645 x 457 window (a 6-px shadow around it): the title box
# at (200, 152), the content box at (200, 210), the code box at (140, 283),
# "提 交" at (589, 431), the close button 22 px from the right and 21 px from
# the top.
main=$main_win
failed() {
  "$peer" --grab "$run_dir/49-failed-$1.png" >/dev/null 2>&1 || true
  echo "49-feedback: $2" >&2
  exit 1
}
reports=$(log_count "$peer_log" "zqpeer: problem report from")
quiet_for 10 || exit 1
before=$(windows_of "$client_pid")
at "$main" 23 594
menu=$(new_window "$client_pid" "$before" 10) || failed menu "the main menu did not open"
xdotool key Down Down Return
feedback=$(wait_window 10 '^问题反馈$' "$client_pid") || failed open "the feedback window did not open"
window_gone 5 "$menu" || failed menu "the main menu stayed open"
settled "$(window_area "$feedback")" || exit 1

# The window at the screen's top, so that the notice fits below it.
xdotool windowmove --sync "$feedback" 317 0
settled "$(window_area "$feedback")" || exit 1
texts=$(area_of "$feedback" 80 140 500 110)
empty=$(look "$texts")
at "$feedback" 200 152
sleep 0.2
paste "开奖提示没有声音"
at "$feedback" 200 210
sleep 0.2
paste "开启声音提示以后，双色球开奖时仍然没有提示音，请帮忙看看。"
at "$feedback" 140 283
sleep 0.2
xdotool type --delay 40 "0000"
code=$(area_of "$feedback" 245 262 110 48)
settled "$code" || exit 1
# The title and the content arrived in their boxes.
changed_settled "$texts" "$empty" || failed texts "the title and content did not arrive"
typed=$(look "$texts")
before=$(look "$code")
# No draw's prompt may come up while the notice holds the client.
quiet_for 20 || exit 1
shown=$(windows_of "$client_pid")
at "$feedback" 589 431
notice=$(new_window "$client_pid" "$shown" 10) || failed notice "the wrong code showed no notice"
[ "$(xdotool getwindowname "$notice")" = "系统提示" ] || failed notice "the window shown is no notice"
xdotool windowmove --sync "$notice" 413 462
settled "$(window_area "$notice")" || exit 1
grab_window feedback-wrong-code "$feedback" 500 || exit 1

# The notice's "确 定", 46 px from its right and 22 px from its bottom. Then a new code is drawn
# (the code box empties with it), the title and content stay, and nothing went to the server.
IFS=, read -r _ _ notice_width notice_height <<<"$(window_area "$notice")"
at "$notice" $((notice_width - 46)) $((notice_height - 22))
window_gone 5 "$notice" || failed notice "the notice did not close"
changed "$code" "$before" || failed code "no new code was drawn"
! look_differs "$(look "$texts")" "$typed" || failed texts "the title or the content changed"
[ "$(log_count "$peer_log" "zqpeer: problem report from")" = "$reports" ] || failed sent "a report went out with a wrong code"
# The window's close button.
at "$feedback" $(($(window_area "$feedback" | cut -d, -f3) - 22)) 21
window_gone 5 "$feedback" || failed close "the feedback window did not close"
