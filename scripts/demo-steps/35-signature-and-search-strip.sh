# The main window's top as a new user first tries it: the search strip in
# search mode with the result list of a friend's name, then the signature
# in edit with a new text typed; one picture of both. The edit ends with
# Return (the new signature goes to the demo IM server) and the clear button
# of the strip leaves search mode again.
main=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
[ -n "$main" ] || { echo "step 35: no main window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
paste() { printf '%s' "$1" | xclip -selection clipboard; xdotool key --clearmodifiers ctrl+v; sleep 0.3; }
xdotool windowactivate --sync "$main" 2>/dev/null || true
# The hint over the search box (the friend page is open): search mode.
at 120 88
paste "张"
# The signature line: its full text selected for editing.
at 170 51
paste "今天的双色球，守号第三期"
grab_screen notices31-signature-edit-search-mode 800
xdotool key Return
sleep 0.3
# The clear button at the strip's right end leaves search mode.
at $((WIDTH - 24)) 88
