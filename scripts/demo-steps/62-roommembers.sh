# The room's member list: ZqBrimle beside the logged-in client, started as
# the room's host with the demo room's arguments. The demo Brimle server lists
# 30 members in two parts and sends their details with Chinese cards, then
# gives four of them their roles and bans one. The step right-clicks the third
# row of the member list (room-member-menu.png, the host's member menu),
# closes the menu, and opens the ban menu of the list's title bar
# (room-ban-menu.png).
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "member list: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
brimle_args[7]=0 # the user is the room's host
details=$(log_count "$peer_log" "member details of")
pushed=$(log_count "$peer_log" "roles and a ban pushed")
"$(dirname "$client")/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-members.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-members.out" >&2; echo "member list: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$peer_log" "member details of" "$details" || { echo "member list: no details asked" >&2; exit 1; }
wait_log 30 "$peer_log" "roles and a ban pushed" "$pushed" || { echo "member list: no roles pushed" >&2; exit 1; }
read -r _ _ width height < <(window_area "$room" | tr , ' ')
# The member list fills the right column below the room card and the manager team: its title bar
# at 309, the rows looked at from 360.
list_left=$((width - 251))
list_top=${ZQ_MEMBER_LIST_TOP:-360}
title_y=${ZQ_MEMBER_TITLE_Y:-309}
list=$(area_of "$room" "$list_left" "$list_top" 249 $((height - list_top - 60)))
settled "$list" 15 || { echo "member list: the list did not settle" >&2; exit 1; }
# Rows hold a head picture 29-49 px in from the list's left edge.
mapfile -t rows < <("$peer" --rows "$(area_of "$room" $((list_left + 34)) "$list_top" 8 $((height - list_top - 60)))" 2>/dev/null \
  | awk -v top="$(window_area "$room" | cut -d, -f2)" '{ print int(($1 + $2) / 2) - top }')
[ ${#rows[@]} -ge 3 ] || { echo "member list: fewer than three rows (${#rows[@]})" >&2; exit 1; }
# member_menu, ban_menu: the third row's menu; the ban menu of the button at
# the right end of the list's title bar. Each prints the menu's window.
open_menu() {
  local before menu
  quiet_for 10 >&2 || return 1
  before=$(windows_of "$brimle_pid")
  at "$room" "$1" "$2" "${3:-}"
  menu=$(new_window_near "$brimle_pid" "$before" 10) || return 1
  settled "$(window_area "$menu")" >&2 || return 1
  echo "$menu"
}
member_menu() { open_menu $((list_left + 80)) "${rows[2]}" right; }
ban_menu() { open_menu $((list_left + 249 - 17 - 8)) "$title_y"; }
grab_over_pid="$brimle_pid" grab_popup room-member-menu "$room" 300 member_menu || { echo "member list: no picture of the member menu" >&2; exit 1; }
xdotool key Escape
window_gone 5 "$popup" || { echo "member list: the member menu did not close" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_popup room-ban-menu "$room" 300 ban_menu || { echo "member list: no picture of the ban menu" >&2; exit 1; }
xdotool key Escape
window_gone 5 "$popup" || true
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
