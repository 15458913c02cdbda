# The friend page: a right click on a friend's row opens its menu; the
# keyboard walks down to "移动好友至" and opens the move submenu, which lists
# every other group. Screenshot friend-menu.png once both menus show, then
# both menus close.
main=$main_win
quiet_for 10 || exit 1
at "$main" 41 122
# The friend page's first group is unfolded: its first friend row, found on
# the screen by its head picture.
y=$(row_at 1 "$(friend_rows "$main")") || { echo "40-friendmenu: no friend row" >&2; exit 1; }
before=$(windows_of "$client_pid")
at "$main" 120 "$y" right
menu=$(new_window "$client_pid" "$before" 10) || { echo "40-friendmenu: the friend menu did not open" >&2; exit 1; }
settled "$(window_area "$menu")" || exit 1
# Down to the fifth entry, then Right opens the submenu.
before=$(windows_of "$client_pid")
xdotool key Down Down Down Down Down Right
submenu=$(new_window "$client_pid" "$before" 10) || { echo "40-friendmenu: the move submenu did not open" >&2; exit 1; }
settled "$(window_area "$submenu")" || exit 1
grab_window friend-menu "$submenu" || exit 1
xdotool key Escape
window_gone 5 "$submenu" || { echo "40-friendmenu: the submenu did not close" >&2; exit 1; }
xdotool key Escape
window_gone 5 "$menu" || { echo "40-friendmenu: the menu did not close" >&2; exit 1; }
