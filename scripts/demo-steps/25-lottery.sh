# The lottery page as a user meets it: the demo's followed kinds with their
# latest draws; a win prompt after the demo server's timed draw (every 20 s
# kind 101 "晨光球" announces a new issue and 8 s later its numbers); then
# the omitted-numbers panel of 晨光球, opened by a double-click on its row.
#
# Positions are read from the windows at run time; the step relies on the
# lottery tab being the third of the main window's tab row (181 px from the
# left, 122 px below the top) and 晨光球 being the first kind of the tree
# (92 px from the left, 197 px below the top).

lottery_wait() { # seconds, then a command that must succeed
  local tries=$(($1 * 10)); shift
  for _ in $(seq 1 "$tries"); do "$@" && return 0; sleep 0.1; done
  return 1
}
lottery_drawn() { [ "$(grep -c "drawn" "$run_dir/zqpeer.log")" -gt "$drawn_before" ]; }

main_win=$(xdotool search --name '^Zq彩票管家$' | head -1)
[ -n "$main_win" ] || { echo "25-lottery: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main_win")"
main_x=$X main_y=$Y
xdotool mousemove $((main_x + 181)) $((main_y + 122)) click 1
grab_screen 25-lottery-page 1000

# The next timed draw brings the prompt; it slides in from below.
drawn_before=$(grep -c "drawn" "$run_dir/zqpeer.log")
if ! lottery_wait 30 lottery_drawn; then
  echo "25-lottery: no timed draw within 30 s" >&2; exit 1
fi
grab_screen 26-lottery-win-prompt 2500

xdotool mousemove $((main_x + 92)) $((main_y + 197)) click --repeat 2 --delay 80 1
if ! lottery_wait 5 xdotool search --onlyvisible --name '^晨光球$' >/dev/null; then
  echo "25-lottery: no omitted-numbers panel of 晨光球" >&2; exit 1
fi
grab_screen 27-lottery-omitted-numbers 1500
# Closes the panel by its close button (22 px from its right, 30 px from its
# top) and the prompt by its own (25 px from the screen's right, 195 px from
# its bottom), unless it has already slid away by itself.
panel_win=$(xdotool search --onlyvisible --name '^晨光球$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$panel_win")"
xdotool mousemove $((X + WIDTH - 22)) $((Y + 30)) click 1
eval "$(xdotool getdisplaygeometry --shell)"
xdotool mousemove $((WIDTH - 25)) $((HEIGHT - 195)) click 1
sleep 0.5
if xdotool search --onlyvisible --name '^晨光球$' >/dev/null; then
  echo "25-lottery: the omitted-numbers panel did not close" >&2; exit 1
fi
# Back to the friend page (the first tab), where the main window started.
xdotool mousemove $((main_x + 41)) $((main_y + 122)) click 1
