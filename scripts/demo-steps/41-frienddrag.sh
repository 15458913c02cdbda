# A real drag on the friend page: 张伟 (first row of the open group "我的好友")
# is pressed with the left button and moved in small steps, so Qt sees the
# movement pass its start distance and the drag's own event loop gets its
# motion events; the groups fold while it runs and the pointer rests on the
# folded third group "家人" until the screen stands still before the button
# goes up. The IM peer logs the move request (20). The group and friend rows
# are found on the screen. The first group is folded and the third opened to
# show the moved row (friend-drag.png;
# friend-drag-running.png is the drag on its way); then 张伟 is dragged back
# the same way onto "我的好友", the third group is closed and the first
# opened again, so the page is as it was.
main=$main_win
zhang_wei=100318526
list=$(area_of "$main" 10 140 260 300)


# drag_to_group FROM_Y GROUP [SHOT]: the friend row at FROM_Y (from the
# window's top) is dragged onto the GROUPth group row. The first steps leave
# the row downwards by more than the start distance; once the drag has begun
# (the groups fold: the list changes) the group rows are found on the screen,
# the pointer goes to the target and rests there until the list stands still.
# With SHOT the screen is grabbed then.
drag_to_group() {
  local X= Y= WIDTH= HEIGHT= SCREEN WINDOW d i before target
  geometry "$main" || return 1
  local sx=$((X + 67)) sy=$((Y + $1))
  quiet_for 15 || return 1
  pointer_to "$sx" "$sy"
  settled "$list" || return 1
  before=$(look "$list")
  xdotool mousedown 1
  for d in 3 6 9 12 15 18 21 24; do
    xdotool mousemove "$sx" $((sy + d))
    sleep 0.05
  done
  if ! changed_settled "$list" "$before"; then
    xdotool mouseup 1
    echo "41-frienddrag: the drag did not start" >&2
    return 1
  fi
  target=$(row_at "$2" "$(group_rows "$main" keep)") || { xdotool mouseup 1; echo "41-frienddrag: no group row $2" >&2; return 1; }
  for i in 5 4 3 2 1 0; do
    xdotool mousemove $((X + 72)) $((Y + target + i))
    sleep 0.05
  done
  settled "$list" || { xdotool mouseup 1; return 1; }
  # The drag's picture of the row is a window of its own over the main window.
  if [ -n "${3:-}" ]; then
    grab_over="$(strays | tr '\n' ' ')" grab_window "$3" "$main" || { xdotool mouseup 1; return 1; }
  fi
  xdotool mouseup 1 || { echo "41-frienddrag: the button could not be let go" >&2; return 1; }
}

# toggle_group N: a click on the Nth group row's arrow, which must change the list.
toggle_group() {
  local before y
  settled "$list" || return 1
  y=$(row_at "$1" "$(group_rows "$main")") || { echo "41-frienddrag: no group row $1" >&2; return 1; }
  before=$(look "$list")
  at "$main" 21 "$y"
  changed_settled "$list" "$before" || { echo "41-frienddrag: group $1 did not fold or open" >&2; return 1; }
}

# The friend page as the earlier steps left it: the first group open.
quiet_for 5 || exit 1
at "$main" 41 122
# 张伟's row (the first friend row, the first under "我的好友") onto "家人",
# the third group row; friend-drag-running.png shows the folded groups and
# the drag's picture of 张伟 over the target.
moved=$(log_count "$peer_log" "friend $zhang_wei moved from group 1 to group 3")
y=$(row_at 1 "$(friend_rows "$main")") || { echo "41-frienddrag: no friend row" >&2; exit 1; }
drag_to_group "$y" 3 friend-drag-running || exit 1
wait_log 15 "$peer_log" "friend $zhang_wei moved from group 1 to group 3" "$moved" || exit 1
# The first group is folded (when the drop left it open) and the third opened
# to show the moved row.
[ -z "$(friend_rows "$main")" ] || toggle_group 1 || exit 1
toggle_group 3 || exit 1
grab_window friend-drag "$main" || exit 1
# Back: 张伟 is the second row of the opened third group (after the online
# 杨磊); onto the first group.
moved=$(log_count "$peer_log" "friend $zhang_wei moved from group 3 to group 1")
y=$(row_at 2 "$(friend_rows "$main")") || { echo "41-frienddrag: no second friend row in 家人" >&2; exit 1; }
drag_to_group "$y" 1 || exit 1
wait_log 15 "$peer_log" "friend $zhang_wei moved from group 3 to group 1" "$moved" || exit 1
# Groups come back as they were before the drag: the third group closed and
# the first open, so the page is as it was.
[ -z "$(friend_rows "$main")" ] || toggle_group 3 || exit 1
toggle_group 1 || exit 1
