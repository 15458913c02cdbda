# A real drag on the friend page: 张伟 (first row of the open group "我的好友")
# is pressed with the left button and moved in small steps with pauses, so
# Qt sees the movement pass its start distance and the drag's own event loop
# gets its motion events; the groups fold while it runs and the pointer
# rests on the folded third group "家人" before the button goes up. The IM
# peer logs the move request (20). The first group is folded and the third
# opened to show the moved row (friend-drag.png; friend-drag-running.png is
# the drag on its way); then 张伟 is dragged back the same way onto
# "我的好友", the third group is closed and the first opened again, so the
# page is as it was.
win=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
[ -n "$win" ] || { echo "41-frienddrag: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }

# drag_row FROM_X FROM_Y TO_X TO_Y [SHOT]: offsets from the window's corner
# (its 6-pixel shadow included). The first steps leave the row downwards by
# more than the start distance; the last ones come to rest on the target.
# With SHOT the screen is grabbed while the pointer rests on the target.
drag_row() {
  local sx=$((X + $1)) sy=$((Y + $2)) tx=$((X + $3)) ty=$((Y + $4)) d i
  xdotool mousemove --sync "$sx" "$sy"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for d in 3 6 9 12 15 18 21 24; do
    xdotool mousemove "$sx" $((sy + d))
    sleep 0.1
  done
  for i in 1 2 3 4 5; do
    xdotool mousemove "$tx" $((ty + 5 - i))
    sleep 0.15
  done
  if [ -n "${5:-}" ]; then grab_screen "$5" 300; fi
  xdotool mouseup 1
  sleep 0.8
}

# wait_log TEXT: the peer's log shows TEXT within 5 s.
wait_log() {
  local _
  for _ in $(seq 1 50); do
    grep -qF "$1" "$run_dir/zqpeer.log" && return 0
    sleep 0.1
  done
  echo "41-frienddrag: the peer did not log: $1" >&2
  return 1
}

click_at 41 122 # the friends' tab
# 张伟's row (the first under "我的好友") onto "家人", the third group row
# once the groups are folded; friend-drag-running.png shows the folded
# groups and the drag's picture of 张伟 over the target.
drag_row 67 188 72 210 friend-drag-running
wait_log "friend F0 moved from group 1 to group 3" || exit 1
# The first group is folded, so the third group row lies at a place that does
# not depend on how many friends the first group holds; then it is opened.
click_at 21 160
click_at 21 210
grab_screen friend-drag 800
# Back: 张伟 is the second row of the opened third group (after the online
# 杨磊); onto the first group.
drag_row 67 268 72 160
wait_log "friend F0 moved from group 3 to group 1" || exit 1
# Groups come back as they were before the drag: close the third group and
# open the first again, so the page is as it was.
click_at 21 210
click_at 21 160
