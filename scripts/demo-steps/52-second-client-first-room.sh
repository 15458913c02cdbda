# The second account has no rooms (two-client run only): its room page shows
# the first-room tab with the rooms the demo IM server recommends. The rooms'
# tab of its main window is clicked, the page checked to have replaced the
# friend page, the screen grabbed, the friends' tab clicked again.
[ -n "${second_pid:-}" ] || { echo "52-second-client-first-room: a two-client step, skipped"; exit 0; }
win=$second_win
xdotool windowraise "$win"
page=$(area_of "$win" 10 140 260 300)
quiet_for 5 || exit 1
before=$(look "$page")
at "$win" 111 122
changed_settled "$page" "$before" || { echo "52-second-client-first-room: the room page did not show" >&2; exit 1; }
grab_window 52-second-client-first-room "$win" || exit 1
rooms=$(look "$page")
at "$win" 41 122
changed "$page" "$rooms" || { echo "52-second-client-first-room: the friend page did not come back" >&2; exit 1; }
