# The room page with the demo rooms under "我的Zq群" (two ordinary rooms
# on the demo chat-room server, the Brimle room 8001): the rooms' tab
# clicked, the page checked to have replaced the friend page and to stand
# still, grabbed, the friends' tab clicked again.
open_tab "$main_win" 111 || { echo "11-rooms: the room page did not show" >&2; exit 1; }
grab_window room-page "$main_win" || exit 1
back_to_friends_tab "$main_win" || { echo "11-rooms: the friend page did not come back" >&2; exit 1; }
