# The room page with the demo rooms under "我的Zq群" (two ordinary rooms
# on the demo chat-room server, the Brimle room 8001): the rooms' tab
# clicked, the page grabbed, the friends' tab clicked again.
win=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
if [ -z "$win" ]; then echo "11-rooms: no main window" >&2; exit 1; fi
eval "$(xdotool getwindowgeometry --shell "$win")"
click_at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.4; }
# Offsets from the window's corner, its 6-pixel shadow included: the rooms'
# tab is the second of four, the friends' tab the first.
click_at 111 122
grab_screen room-page 800
click_at 41 122
