# The friend page: a right click on a friend's row opens its menu; the
# keyboard walks down to "移动好友至" and opens the move submenu, which lists
# every other group. Screenshot friend-menu.png, then both menus close.
win=""
best=0
for w in $(xdotool search --onlyvisible --pid "$client_pid" 2>/dev/null); do
  eval "$(xdotool getwindowgeometry --shell "$w")"
  if [ "$HEIGHT" -gt "$best" ]; then best=$HEIGHT; win=$w; fi
done
[ -n "$win" ] || { echo "40-friendmenu: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
# The friend page's first group is unfolded; its first friend row lies below
# the group row. Offsets from the window's top left corner.
row_x=$((X + ${ZQ_DEMO_FRIEND_ROW_X:-120}))
row_y=$((Y + ${ZQ_DEMO_FRIEND_ROW_Y:-178}))
xdotool mousemove "$row_x" "$row_y" sleep 0.3 click 3 sleep 0.8
# Down to the fifth entry, then Right opens the submenu.
xdotool key Down Down Down Down Down sleep 0.3 key Right sleep 0.5
grab_screen friend-menu 800
xdotool key Escape sleep 0.2 key Escape sleep 0.3
