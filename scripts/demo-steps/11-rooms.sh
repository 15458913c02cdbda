# The room page with the demo rooms under "我的Zq群" (two ordinary rooms
# on the demo chat-room server, the Brimle room 8001): the rooms' tab
# clicked, the page checked to have replaced the friend page and to stand
# still, grabbed, the friends' tab clicked again.
main=$main_win
page=$(area_of "$main" 10 140 260 300)
quiet_for 5 || exit 1
before=$(look "$page")
# Offsets from the window's corner, its 6-pixel shadow included: the rooms'
# tab is the second of four, the friends' tab the first.
at "$main" 111 122
changed_settled "$page" "$before" || { echo "11-rooms: the room page did not show" >&2; exit 1; }
grab_window room-page "$main" || exit 1
rooms=$(look "$page")
at "$main" 41 122
changed "$page" "$rooms" || { echo "11-rooms: the friend page did not come back" >&2; exit 1; }
