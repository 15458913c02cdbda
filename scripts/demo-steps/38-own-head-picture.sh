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
xdotool key --window "$chooser" Escape
xdotool key --window "$profile" Escape
