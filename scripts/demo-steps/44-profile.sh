# The profile window with the demo IM server's profiles. The own head
# picture opens the own profile (profile-view.png, the server's profile of
# the demo account). "编辑资料" shows the edit page: a new nick, 陕西省 /
# 西安市 / 雁塔区 from the area lists and a lunar birthday from the picker
# (profile-edit.png); "确  定" sends the profile, which the server logs. The
# window is closed and opened again, so that it shows the server's next
# answer (profile-saved.png). Then the friend menu's "显示好友资料" on 李小红
# opens her read-only profile (profile-friend.png). Every window is closed.
main=$main_win
me=100200300
friend=100200301
new_nick="演示达人"
fail() { echo "step 44: $*" >&2; exit 1; }
# The own profile: opened, answered by the server, filled.
open_own() {
  local asked window
  asked=$(log_count "$peer_log" "profile of $me asked")
  quiet_for 10 || return 1
  at "$main" 40 43
  window=$(wait_window 10 '^个 *人 *资 *料$' "$client_pid") || return 1
  wait_log 10 "$peer_log" "profile of $me asked" "$asked" || return 1
  [ "$(window_area "$window" | cut -d, -f3,4)" = "474,589" ] || { echo "step 44: the profile window is not 474 x 589" >&2; return 1; }
  settled "$(window_area "$window")" 10 || return 1
  echo "$window"
}
close_profile() { at "$1" 452 21; window_gone 5 "$1"; }

profile=$(open_own) || fail "the own profile did not open with the server's answer"
grab_window profile-view "$profile" || fail "no picture of the view page"

# The edit page: the nick box, the area lists behind the address button, the birthday picker.
at "$profile" 387 163
settled "$(window_area "$profile")" 10 || fail "the edit page did not settle"
at "$profile" 392 293
xdotool key --clearmodifiers ctrl+a BackSpace
paste "$new_nick"
at "$profile" 286 458
settled "$(window_area "$profile")" 10 || fail "the area lists did not show"
# The demo's provinces in the table's order: 北京市, 上海市, 广东省, 陕西省, 澳门; the stored 北京市 is
# the current one, and each choice refills the next list with its first entry current.
before=$(windows_of "$client_pid")
at "$profile" 162 495
provinces=$(new_window "$client_pid" "$before" 10) || fail "the province list did not open"
xdotool key Down Down Down Return
window_gone 5 "$provinces" || fail "the province list did not close"
settled "$(window_area "$profile")" 10 || fail "the city list did not refill"
before=$(windows_of "$client_pid")
at "$profile" 390 325
picker=$(new_window "$client_pid" "$before" 10) || fail "the birthday picker did not open"
settled "$(window_area "$picker")" || fail "the picker did not settle"
# 农历 (lunar), then two days on in the day list.
at "$picker" 174 15
before=$(windows_of "$client_pid")
at "$picker" 195 38
days=$(new_window "$client_pid" "$before" 10) || fail "the day list did not open"
xdotool key Down Down Return
window_gone 5 "$days" || fail "the day list did not close"
settled "$(window_area "$picker")" || fail "the picker did not settle after the day"
at "$profile" 390 325
window_gone 5 "$picker" || fail "the picker did not close"
settled "$(window_area "$profile")" 10 || exit 1
grab_window profile-edit "$profile" || fail "no picture of the edit page"

saved=$(log_count "$peer_log" "profile of $me saved: nick $new_nick area 610113")
at "$profile" 329 172
wait_log 10 "$peer_log" "profile of $me saved: nick $new_nick area 610113" "$saved" || fail "the server got no profile with the new nick and area"
grep -F "profile of $me saved: nick $new_nick area 610113" "$peer_log" | tail -1 | grep -q "lunar 1$" || fail "the saved birthday is not lunar"
close_profile "$profile" || fail "the profile window did not close"
profile=$(open_own) || fail "the own profile did not open again"
grab_window profile-saved "$profile" || fail "no picture of the saved profile"
close_profile "$profile" || fail "the profile window did not close"

# 李小红's profile from the friend menu: each row of the unfolded group is tried until the server is
# asked for her profile.
at "$main" 41 122
found=""
rows=$(friend_rows "$main") || fail "no friend rows"
for i in $(seq 1 "$(wc -l <<<"$rows")"); do
  y=$(row_at "$i" "$rows") || break
  quiet_for 8 || exit 1
  asked=$(log_count "$peer_log" "profile of $friend asked")
  any=$(log_count "$peer_log" "zqpeer: profile of")
  before=$(windows_of "$client_pid")
  at "$main" 120 "$y" right
  menu=$(new_window "$client_pid" "$before" 10) || continue
  settled "$(window_area "$menu")" || exit 1
  # A friend's menu: "发送即时消息", then "显示好友资料".
  xdotool key Down Down Return
  window_gone 5 "$menu" || fail "the friend menu did not close"
  wait_log 10 "$peer_log" "zqpeer: profile of" "$any" || continue
  window=$(wait_window 10 '^个 *人 *资 *料$' "$client_pid") || fail "no profile window for row $i"
  if [ "$(log_count "$peer_log" "profile of $friend asked")" -gt "$asked" ]; then found=$window; break; fi
  close_profile "$window" || fail "a friend's profile did not close"
done
[ -n "$found" ] || fail "no friend row opened the profile of $friend"
settled "$(window_area "$found")" 10 || fail "the friend's profile did not settle"
grab_window profile-friend "$found" || fail "no picture of the friend's profile"
close_profile "$found" || fail "the friend's profile did not close"
pictures_differ || exit 1
