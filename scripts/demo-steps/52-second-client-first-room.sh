# The second account has no rooms (two-client run only): its room page shows
# the first-room tab with the rooms the demo IM server recommends. The rooms'
# tab of its main window is clicked, the screen grabbed, the friends' tab
# clicked again.
[ -n "${second_pid:-}" ] || { echo "52-second-client-first-room: a two-client step, skipped"; exit 0; }
win=$(xdotool search --all --onlyvisible --pid "$second_pid" --name '^Zq彩票管家$' 2>/dev/null | head -1)
if [ -z "$win" ]; then echo "52-second-client-first-room: no main window of the second client" >&2; exit 1; fi
xdotool windowraise "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --sync $((X + 111)) $((Y + 122)) click 1
grab_screen 52-second-client-first-room 1500
xdotool mousemove --sync $((X + 41)) $((Y + 122)) click 1
