# The friend page with the demo friends in mixed online states (online and
# busy in colour, hidden and offline grey, each group's "( online/all )"):
# the friends' tab clicked, the two closed groups opened by a click on their
# arrows, the page grabbed, those groups closed again.
win=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
if [ -z "$win" ]; then echo "10-friends: no main window" >&2; exit 1; fi
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
# Offsets from the window's corner (its 6-pixel shadow included): the
# friends' tab, then the arrows of the third and second group rows (the
# first group is open after login); the lower one first, so the other
# stays where it is.
click_at 41 122
click_at 21 330
click_at 21 305
grab_screen friends-online-states 800
click_at 21 305
click_at 21 330
