# The second account follows no lottery kind (two-client run only): its
# lottery tab shows the recommendations, every kind of the demo's lottery
# server with an add button under the big add-lottery button. The lottery
# tab of its main window is clicked, the page checked to show the add-lottery
# button's blue (#55cefe) and the kinds' rows, the screen grabbed, the
# friends' tab clicked again.
[ -n "${second_pid:-}" ] || { echo "53-lottery-recommend: a two-client step, skipped"; exit 0; }
win=$second_win
xdotool windowraise "$win"
open_tab "$win" 181 || { echo "53-lottery-recommend: the lottery page did not show" >&2; exit 1; }
page=$(tab_page "$win")
wait_for 10 eval '[ "$(colour_share "$page" "#55cefe")" -gt 1000 ]' ||
  { echo "53-lottery-recommend: no recommendations on the lottery page" >&2; exit 1; }
settled "$page" || exit 1
grab_window lottery-recommend "$win" || exit 1
back_to_friends_tab "$win" || { echo "53-lottery-recommend: the friend page did not come back" >&2; exit 1; }
