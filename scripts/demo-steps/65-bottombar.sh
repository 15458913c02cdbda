# The bottom bar of the Brimle room window: ZqBrimle for demo room 8001 beside
# the logged-in client, the demo user as host, so the bar shows all four tools
# (room-bottom-bar.png). "邀请好友加群" from the system menu lists the user's
# friends from ZqClient's chat database: the first group is added and OK sends
# the invitation, which ZqClient passes to the IM server as a room notice.
# "私信群发" with the day's quota from the Brimle server: every member is moved
# to the recipients, a text pasted (room-mass-message.png) and sent; ZqClient
# sends one chat message to each. The notice editor (room-notice-editor.png)
# and the tips dialog with its quota (room-tips-dialog.png) are opened and
# closed.
program_dir=$(dirname "$client")
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --role 0 --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "bottom bar: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
own=${brimle_args[0]}
room_id=${brimle_args[1]}
room_name=${brimle_args[4]}
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
team_before=$(log_count "$brimle_log" "Manager team: ")
friends_before=$(log_count "$brimle_log" "Friends to invite read:")
private_before=$(log_count "$brimle_log" "Private messages left today:")
tips_before=$(log_count "$brimle_log" "Tips left today:")
details_before=$(log_count "$peer_log" "member details of")
notice_before=$(log_count "$peer_log" "zqpeer: room notice from $own room $room_id")
chats_before=$(log_count "$peer_log" "zqpeer: chat message from $own to 3001002")
"$program_dir/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-bottombar.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-bottombar.out" >&2; echo "bottom bar: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Manager team: " "$team_before" || { echo "bottom bar: no team listed" >&2; exit 1; }
grep -F "Manager team: " "$brimle_log" | tail -1 | grep -qF "own role 0" || { echo "bottom bar: the demo user is not the host" >&2; exit 1; }
wait_log 30 "$peer_log" "member details of" "$details_before" || { echo "bottom bar: no member details asked" >&2; exit 1; }
room_height=$(window_area "$room" | cut -d, -f4)
# The bar right of the system menu button (52 px): 20 px in, then the tips, private-message, notice and
# plan buttons (75, 79, 64 and 50 px wide, 27 apart), centred in the bar's 46 px.
bar_y=$((room_height - 23))
settled "$(area_of "$room" 52 $((room_height - 46)) 400 46)" 15 || { echo "bottom bar: the bar did not settle" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-bottom-bar "$room" 800 || exit 1

# ---- Inviting friends: the first group of the tree, the add button, OK.
before=$(windows_of "$brimle_pid")
at "$room" 26 "$bar_y"
new_window "$brimle_pid" "$before" 10 >/dev/null || { echo "bottom bar: no system menu" >&2; exit 1; }
for ((i = 0; i < 4; i++)); do xdotool key Down; done
xdotool key Return
invite=$(wait_window 10 "^邀请好友加群\$" "$brimle_pid") || { echo "bottom bar: no invitation dialog" >&2; exit 1; }
wait_log 10 "$brimle_log" "Friends to invite read:" "$friends_before" || { echo "bottom bar: the friends were not read" >&2; exit 1; }
grep -F "Friends to invite read:" "$brimle_log" | tail -1 | grep -qvF " 0 friends" || { echo "bottom bar: no friends to invite" >&2; exit 1; }
settled "$(window_area "$invite")" || exit 1
at "$invite" 60 92
at "$invite" 225 206
at "$invite" 312 393
window_gone 10 "$invite" || { echo "bottom bar: the invitation dialog stayed open" >&2; exit 1; }
wait_log 15 "$peer_log" "zqpeer: room notice from $own room $room_id" "$notice_before" || { echo "bottom bar: the IM server got no invitation" >&2; exit 1; }
grep -F "zqpeer: room notice from $own room $room_id" "$peer_log" | tail -1 | grep -qE "欢迎加入本群 for [0-9]+" || { echo "bottom bar: the invitation names no friend" >&2; exit 1; }

# ---- Mass private messages: select all, move them, paste the text.
text="今晚八点一起看开奖"
at "$room" 213 "$bar_y"
mass=$(wait_window 10 "^私信群发\$" "$brimle_pid") || { echo "bottom bar: no mass-message dialog" >&2; exit 1; }
wait_log 10 "$brimle_log" "Private messages left today:" "$private_before" || { echo "bottom bar: no quota from the Brimle server" >&2; exit 1; }
grep -F "Private messages left today:" "$brimle_log" | tail -1 | grep -qvE "today: 0$" || { echo "bottom bar: a quota of 0" >&2; exit 1; }
settled "$(window_area "$mass")" || exit 1
at "$mass" 323 85
at "$mass" 387 287
at "$mass" 560 410
paste "$text"
right_list=$(area_of "$mass" 423 104 282 190)
settled "$right_list" || exit 1
grab_over_pid="$brimle_pid" grab_window room-mass-message "$mass" 500 || exit 1
at "$mass" 671 513
window_gone 10 "$mass" || { echo "bottom bar: the mass-message dialog stayed open" >&2; exit 1; }
# The 29 members other than the user, one chat message each.
wait_log 20 "$peer_log" "zqpeer: chat message from $own to 3001002" $((chats_before + 28)) || { echo "bottom bar: the IM server did not get a chat message for every member" >&2; exit 1; }

# ---- The notice editor and the tips dialog, each closed by its close button.
at "$room" 312 "$bar_y"
editor=$(wait_window 10 "^群公告\$" "$brimle_pid") || { echo "bottom bar: no notice editor" >&2; exit 1; }
settled "$(window_area "$editor")" || exit 1
grab_over_pid="$brimle_pid" grab_window room-notice-editor "$editor" 500 || exit 1
at "$editor" 431 19
window_gone 10 "$editor" || { echo "bottom bar: the notice editor stayed open" >&2; exit 1; }
at "$room" 110 "$bar_y"
tips=$(wait_window 10 "^Tips广播\$" "$brimle_pid") || { echo "bottom bar: no tips dialog" >&2; exit 1; }
wait_log 10 "$brimle_log" "Tips left today:" "$tips_before" || { echo "bottom bar: no tips quota from the Brimle server" >&2; exit 1; }
settled "$(window_area "$tips")" || exit 1
grab_over_pid="$brimle_pid" grab_window room-tips-dialog "$tips" 500 || exit 1
at "$tips" 432 19
window_gone 10 "$tips" || { echo "bottom bar: the tips dialog stayed open" >&2; exit 1; }
pictures_differ || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
