# The search window, opened from the main window's search button against the
# demo IM server (which sends the recommended people and rooms): the people
# tab with the address list open (a new pop-up window of the client); then
# its room tab after a search the demo IM server has no room for: the
# nothing-found page. The window is closed afterwards.
main=$main_win
read -r _ _ width height < <(window_area "$main" | tr , ' ')
quiet_for 10 || exit 1
at "$main" $((width - 34)) $((height - 38))
search=$(wait_window 10 '^查找$' "$client_pid") || { echo "step 36: the search window did not open" >&2; exit 1; }
settled "$(window_area "$search")" || exit 1
# The address box "所在地" of the people tab.
address_list() {
  local before list
  before=$(windows_of "$client_pid")
  at "$search" 183 128
  list=$(new_window "$client_pid" "$before" 10) || { echo "step 36: the address list did not open" >&2; return 1; }
  settled "$(window_area "$list")" >&2 || return 1
  echo "$list"
}
grab_popup search36-people-address-list "$search" 300 address_list || exit 1
xdotool key Escape
window_gone 5 "$popup" || { echo "step 36: the address list did not close" >&2; exit 1; }

body=$(area_of "$search" 20 80 800 380)
quiet_for 10 || exit 1
# The "找群" tab, its keyword box, then Return searches.
before=$(look "$body")
at "$search" 496 49
changed_settled "$body" "$before" || { echo "step 36: the room tab did not show" >&2; exit 1; }
at "$search" 380 110
sleep 0.2
paste "没有这样的群"
sleep 0.2
before=$(look "$body")
xdotool key Return
changed "$body" "$before" || { echo "step 36: the room search showed no page" >&2; exit 1; }
grab_window search36-room-nothing-found "$search" 800 || exit 1
# The window's close button.
at "$search" 822 17
window_gone 5 "$search" || { echo "step 36: the search window did not close" >&2; exit 1; }
