# The search window's room tab after a search the demo IM server has no room
# for: the nothing-found page. The window is closed afterwards.
search=$(xdotool search --onlyvisible --name '^查找$' | head -1)
[ -n "$search" ] || { echo "step 37: no search window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$search")"
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
# The "找群" tab, its keyword box, then Return searches.
at 496 49
at 380 110
printf '%s' "没有这样的群" | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v
sleep 0.3
xdotool key Return
grab_screen search36-room-nothing-found 1500
# The window's close button.
at 822 17
