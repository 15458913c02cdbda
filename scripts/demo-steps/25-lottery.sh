# The lottery page as a user meets it: the demo's followed kinds with their
# latest draws; a win prompt after the demo server's timed draw (every 20 s
# kind 101 "晨光球" announces a new issue and 8 s later its numbers); then
# the omitted-numbers panel of 晨光球, opened by a double-click on its row.
#
# Positions are read from the windows at run time; the step relies on the
# lottery tab being the third of the main window's tab row (181 px from the
# left, 122 px below the top) and 晨光球 being the first kind of the tree
# (92 px from the left, 197 px below the top). Checks: the page replaces the
# friend page, the prompt is a window of the client that comes with a draw,
# the panel is the window titled "晨光球".
main=$main_win
open_tab "$main" 181 || { echo "25-lottery: the lottery page did not show" >&2; exit 1; }
grab_window 25-lottery-page "$main" || exit 1

# The next timed draw brings a new prompt; it slides in from below and is
# up once it stands still at its place.
close_prompts || exit 1
drawn=$(log_count "$peer_log" " drawn at ")
wait_log 40 "$peer_log" " drawn at " "$drawn" || { echo "25-lottery: no timed draw" >&2; exit 1; }
wait_for 10 eval '[ -n "$(prompts)" ]' || { echo "25-lottery: no win prompt after the draw" >&2; exit 1; }
prompt=$(prompts | head -1)
place=""
up() { local now; now=$(window_area "$prompt") || return 1; [ "$now" = "$place" ] && return 0; place=$now; sleep 0.3; return 1; }
wait_for 10 up || { echo "25-lottery: the win prompt did not come to rest" >&2; exit 1; }
grab_window 26-lottery-win-prompt "$prompt" || exit 1

quiet_for 10 || exit 1
at "$main" 92 197 double
panel=$(wait_window 10 '^晨光球$' "$client_pid") || { echo "25-lottery: no omitted-numbers panel of 晨光球" >&2; exit 1; }
settled "$(window_area "$panel")" || exit 1
grab_window 27-lottery-omitted-numbers "$panel" || exit 1
# Closes the panel by its close button (22 px from its right, 30 px from its top).
at "$panel" $(($(window_area "$panel" | cut -d, -f3) - 22)) 30
window_gone 5 "$panel" || { echo "25-lottery: the omitted-numbers panel did not close" >&2; exit 1; }
# Back to the friend page (the first tab), where the main window started.
back_to_friends_tab "$main" || { echo "25-lottery: the friend page did not come back" >&2; exit 1; }
