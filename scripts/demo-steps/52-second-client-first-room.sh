# The second account has no rooms (two-client run only): its room page shows
# the first-room tab with the rooms the demo IM server recommends. The rooms'
# tab of its main window is clicked, the page checked to have replaced the
# friend page, the screen grabbed, the friends' tab clicked again.
[ -n "${second_pid:-}" ] || { echo "52-second-client-first-room: a two-client step, skipped"; exit 0; }
win=$second_win
xdotool windowraise "$win"
open_tab "$win" 111 || { echo "52-second-client-first-room: the room page did not show" >&2; exit 1; }
grab_window 52-second-client-first-room "$win" || exit 1
back_to_friends_tab "$win" || { echo "52-second-client-first-room: the friend page did not come back" >&2; exit 1; }
