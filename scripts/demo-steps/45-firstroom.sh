# The room page reached through the room tab button. A user without rooms
# sees the first-room tab with the rooms the IM peer recommends (answer to
# 39); the demo account gets rooms from the IM peer, so its page shows the
# room tree until the demo has an account without rooms.
main=$(xdotool search --sync --onlyvisible --name 'Zq彩票管家' | head -1)
eval "$(xdotool getwindowgeometry --shell "$main")"
# The tab buttons sit 116 px below the window's top: friends at 35, rooms at 105 px from its left.
xdotool mousemove $((X + 105)) $((Y + 116)) click 1
grab_screen room-page-tab 1500
xdotool mousemove $((X + 35)) $((Y + 116)) click 1
sleep 0.3
