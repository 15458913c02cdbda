# The lottery tree's menus and the kind manager as a user meets them: a right
# click on the first kind (晨光球) opens its menu (lottery-menu.png); the
# keyboard walks down to "走势图", whose window shows the kind's trend page
# from the demo's lottery page server (lottery-trend.png); the window is
# closed by its close button. The group row's add button opens the kind
# manager with the kinds not yet followed (lottery-add-kinds.png); the first
# one is checked and confirmed, the server hears the follow and the new row
# shows in the tree (lottery-new-row.png).
#
# Positions: the lottery tab (181 px from the main window's left), the first
# kind's row (92, 197) and the group row's add button (see below), the title
# bar's close button 22 px from a window's right edge and 22 px below its
# top; in the manager the first tile and the OK button.
main=$main_win
open_tab "$main" 181 || { echo "26-lotterymenus: the lottery page did not show" >&2; exit 1; }
quiet_for 20 || exit 1

before=$(windows_of "$client_pid")
at "$main" 92 197 right
menu=$(new_window "$client_pid" "$before" 10) || { echo "26-lotterymenus: the kind menu did not open" >&2; exit 1; }
settled "$(window_area "$menu")" || exit 1
grab_window lottery-menu "$menu" || exit 1

# "玩法介绍", "历史奖号", "走势图": the third entry.
requested=$(log_count "$peer_log" "lottery page requested: /trend/101")
xdotool key Down Down Down Return
window_gone 5 "$menu" || { echo "26-lotterymenus: the menu did not close" >&2; exit 1; }
trend=$(wait_window 15 '^走势图$' "$client_pid") || { echo "26-lotterymenus: no trend window" >&2; exit 1; }
wait_log 20 "$peer_log" "lottery page requested: /trend/101" "$requested" ||
  { echo "26-lotterymenus: the trend page of 晨光球 was not asked for" >&2; exit 1; }
read -r tw th < <(window_area "$trend" | awk -F, '{ print $3, $4 }')
page=$(area_of "$trend" 20 60 $((tw - 40)) $((th - 80)))
settled "$page" 20 || exit 1
# The page's bars, one per number of the last draw, in the site's blue.
[ "$(colour_share "$page" "#2e81c1")" -gt 500 ] || { echo "26-lotterymenus: the trend page shows no chart" >&2; exit 1; }
grab_window lottery-trend "$trend" || exit 1
at "$trend" $((tw - 22)) 22
window_gone 5 "$trend" || { echo "26-lotterymenus: the trend window did not close" >&2; exit 1; }

# The group row's add button (237, 161): the kind manager in its add mode.
quiet_for 15 || exit 1
at "$main" 237 161
manager=$(wait_window 10 '^添加彩种$' "$client_pid") || { echo "26-lotterymenus: no kind manager" >&2; exit 1; }
settled "$(window_area "$manager")" || exit 1
grab_window lottery-add-kinds "$manager" || exit 1

# The first tile (the first kind not followed yet, 青竹码) is checked and the
# choice confirmed by "确 定" (48 px from the window's right, 25 px from its
# bottom); the server hears the follow and the tree's page changes.
read -r mw mh < <(window_area "$manager" | awk -F, '{ print $3, $4 }')
page=$(tab_page "$main")
shown=$(look "$page")
followed=$(log_count "$peer_log" "lottery kinds followed by 100200300 : 104")
# "确 定" lies where a draw's win prompt slides up: none may come before it is clicked.
quiet_for 5 || exit 1
at "$manager" 116 179
at "$manager" $((mw - 48)) $((mh - 25))
window_gone 5 "$manager" || { echo "26-lotterymenus: the kind manager did not close" >&2; tell_windows "$client_pid"; exit 1; }
wait_log 10 "$peer_log" "lottery kinds followed by 100200300 : 104" "$followed" ||
  { echo "26-lotterymenus: the server heard no follow of 青竹码" >&2; exit 1; }
changed_settled "$page" "$shown" || { echo "26-lotterymenus: the tree did not change" >&2; exit 1; }
# The new row comes last: the tree is scrolled to its end.
at "$main" 250 500
xdotool click --repeat 12 --delay 30 5
settled "$page" || exit 1
close_prompts || exit 1
grab_window lottery-new-row "$main" || exit 1
back_to_friends_tab "$main" || { echo "26-lotterymenus: the friend page did not come back" >&2; exit 1; }
