# The own head picture opens the own profile window; its head picture opens
# the head-picture chooser. Both are closed afterwards.
main=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
[ -n "$main" ] || { echo "step 38: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --sync $((X + 40)) $((Y + 43)) click 1
sleep 1
profile=$(xdotool search --onlyvisible --name '^个人资料$' | head -1)
[ -n "$profile" ] || { echo "step 38: the profile window did not open" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$profile")"
xdotool mousemove --sync $((X + 66)) $((Y + 66)) click 1
sleep 1
chooser=$(xdotool search --onlyvisible --name '^头像设置$' | head -1)
[ -n "$chooser" ] || { echo "step 38: the head-picture chooser did not open" >&2; exit 1; }
grab_screen notices33-head-picture-chooser 800
# Without a window manager a program that ended before this step can leave
# the X focus nowhere, so keys are not trusted to close the chooser: its
# "取 消" button is pressed (about 50 px left of its right edge and 27 px above
# its bottom, a few more with the shadow). The profile window is closed the
# same way by its "关闭" button (65 px left of its right edge and 38 px above
# its bottom, shadow included). The step checks that both really closed.
gone() {
  local _
  for _ in $(seq 1 30); do
    xdotool search --onlyvisible --name "$2" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  echo "step 38: $2 did not close" >&2
  return 1
}
eval "$(xdotool getwindowgeometry --shell "$chooser")"
xdotool mousemove --sync $((X + WIDTH - 56)) $((Y + HEIGHT - 30)) click 1
gone "$chooser" '^头像设置$' || exit 1
eval "$(xdotool getwindowgeometry --shell "$profile")"
xdotool mousemove --sync $((X + WIDTH - 65)) $((Y + HEIGHT - 38)) click 1
gone "$profile" '^个人资料$' || exit 1
