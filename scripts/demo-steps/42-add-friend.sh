# Adding a friend found by the search window: the people search for 赵一鸣,
# who can be added at once; the add button of the card opens the add wizard
# on its group page (wizard-group-page.png), Next sends the request and
# shows the finish page with recommended people (wizard-finish.png), Finish
# closes it once the IM peer answered and the new friend's row shows in the
# main window's tree (friend-added.png). Then the first group's "添加分组"
# opens the new-group dialog with a name typed (new-group.png), which the
# IM peer accepts, and the new friend's "删除好友" opens the delete dialog
# (delete-friend.png), whose confirm takes the row away again.
main=$main_win
read -r _ _ width height < <(window_area "$main" | tr , ' ')
friends=$(area_of "$main" 0 100 "$width" $((height - 180)))
quiet_for 10 || exit 1
# Each friend row's look before the add, to tell the new row by later.
rows_before=$(friend_rows "$main")
row_looks() { local y; for y in $1; do look "$(area_of "$main" 20 $((y - 12)) 240 24)"; done; }
looks_before=$(row_looks "$rows_before")
at "$main" $((width - 34)) $((height - 38))
search=$(wait_window 10 '^查找$' "$client_pid") || { echo "step 42: the search window did not open" >&2; exit 1; }
settled "$(window_area "$search")" || exit 1
body=$(area_of "$search" 20 230 800 370)
quiet_for 10 || exit 1

at "$search" 177 89
sleep 0.2
paste "赵一鸣"
sleep 0.2
before=$(look "$body")
xdotool key Return
changed_settled "$body" "$before" || { echo "step 42: the people search showed no page" >&2; exit 1; }
# The person card (its sex icon) before its add button is pressed.
wait_for 10 eval '[ "$(colour_share "$body" "#2f9ae8")" -gt 0 ]' || { echo "step 42: no person card for 赵一鸣" >&2; exit 1; }
settled "$body" || exit 1

# The add button of the first card.
at "$search" 150 284
wizard=$(wait_window 10 '^添加好友$' "$client_pid") || { echo "step 42: the add wizard did not open" >&2; exit 1; }
settled "$(window_area "$wizard")" || exit 1
# The group page's white middle and the blue buttons of its bottom bar.
[ "$(colour_share "$(area_of "$wizard" 20 60 400 250)" '#ffffff')" -gt 50 ] ||
  { echo "step 42: the wizard shows no page" >&2; exit 1; }
grab_window wizard-group-page "$wizard" || exit 1

friends_before=$(look "$friends")
pages=$(area_of "$wizard" 10 130 430 220)
before=$(look "$pages")
at "$wizard" 332 374
changed_settled "$pages" "$before" || { echo "step 42: Next showed no finish page" >&2; exit 1; }
grab_window wizard-finish "$wizard" || exit 1

at "$wizard" 408 374
window_gone 15 "$wizard" || { echo "step 42: the wizard did not close" >&2; exit 1; }
at "$search" 822 17
window_gone 5 "$search" || { echo "step 42: the search window did not close" >&2; exit 1; }
changed_settled "$friends" "$friends_before" || { echo "step 42: the friend tree did not change" >&2; exit 1; }
grab_window friend-added "$main" || exit 1

# The new friend's row: the first row that looks other than the row in its
# place did before (the rows below it moved down by one).
rows_after=$(friend_rows "$main")
looks_after=$(row_looks "$rows_after")
new_y=
i=1
while y=$(row_at "$i" "$rows_after"); do
  [ "$(row_at "$i" "$looks_after")" = "$(row_at "$i" "$looks_before" || true)" ] || { new_y=$y; break; }
  i=$((i + 1))
done
[ -n "$new_y" ] || { echo "step 42: no new friend row" >&2; exit 1; }

# menu_dialog Y KEYS TITLE: the menu of the list's row at Y, KEYS pressed in
# it, and the dialog titled TITLE that opens, settled; its window id.
menu_dialog() {
  local before menu dialog
  before=$(windows_of "$client_pid")
  at "$main" 120 "$1" right
  menu=$(new_window "$client_pid" "$before" 10) || { echo "step 42: no menu at $1" >&2; return 1; }
  settled "$(window_area "$menu")" || return 1
  # shellcheck disable=SC2086 # the keys are words
  xdotool key $2
  dialog=$(wait_window 10 "^$3\$" "$client_pid") || return 1
  settled "$(window_area "$dialog")" || return 1
  echo "$dialog"
}

# "添加分组" from the first group's menu; a name typed, then 确认.
group_y=$(row_at 1 "$(group_rows "$main")") || { echo "step 42: no group row" >&2; exit 1; }
groups_before=$(group_rows "$main")
dialog=$(menu_dialog "$group_y" "Down Return" 新建分组) || { echo "step 42: the new-group dialog did not open" >&2; exit 1; }
# The name box's row (the box at 210, 76): the typed name brings the grey
# levels of its strokes into it.
name_row=$(area_of "$dialog" 20 62 $(($(window_area "$dialog" | cut -d, -f3) - 40)) 30)
at "$dialog" 210 76
empty=$(colours_in "$name_row")
paste "彩票同好"
wait_for 10 eval '[ "$(colours_in "$name_row")" -ge $((empty + 5)) ]' ||
  { echo "step 42: the group name did not arrive in the name box" >&2; exit 1; }
grab_window new-group "$dialog" || exit 1
xdotool key Return
window_gone 10 "$dialog" || { echo "step 42: the new-group dialog did not close" >&2; exit 1; }
more_groups() { [ "$(group_rows "$main" | wc -l)" -gt "$(wc -l <<<"$groups_before")" ]; }
wait_for 10 more_groups ||
  { echo "step 42: no new group row" >&2; exit 1; }

# "删除好友" from the new friend's menu: the third entry; confirmed as it stands.
dialog=$(menu_dialog "$new_y" "Down Down Down Return" 删除好友) || { echo "step 42: the delete dialog did not open" >&2; exit 1; }
grab_window delete-friend "$dialog" || exit 1
xdotool key Return
window_gone 10 "$dialog" || { echo "step 42: the delete dialog did not close" >&2; exit 1; }
fewer_friends() { [ "$(friend_rows "$main" | wc -l)" -lt "$(wc -l <<<"$rows_after")" ]; }
wait_for 10 fewer_friends ||
  { echo "step 42: the friend row stayed" >&2; exit 1; }
