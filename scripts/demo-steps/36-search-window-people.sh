# The search window, opened from the main window's search button against the
# demo IM server (which sends the recommended people and rooms): the people
# tab with the address list open.
main=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
[ -n "$main" ] || { echo "step 36: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove --sync $((X + WIDTH - 34)) $((Y + HEIGHT - 38)) click 1
sleep 1.5
search=$(xdotool search --onlyvisible --name '^查找$' | head -1)
[ -n "$search" ] || { echo "step 36: the search window did not open" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$search")"
# The address box "所在地" of the people tab.
xdotool mousemove --sync $((X + 183)) $((Y + 128)) click 1
grab_screen search36-people-address-list 800
xdotool key Escape
sleep 0.3
