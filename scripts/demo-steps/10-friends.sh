# The friend page with the demo friends in mixed online states (online and
# busy in colour, hidden and offline grey, each group's "( online/all )"):
# the friends' tab clicked, the two closed groups opened by a click on their
# arrows, the page grabbed, those groups closed again. The group rows are
# found on the screen (their fold arrows); each click must add or take away
# friend rows.
main=$main_win
quiet_for 8 || exit 1
at "$main" 41 122
# toggle_group N: a click on the Nth group row's arrow; the friend rows must
# grow (open) or shrink (close) in number.
toggle_group() {
  local groups friends y
  groups=$(group_rows "$main")
  [ "$(wc -l <<<"$groups")" -eq 3 ] || { echo "10-friends: not three group rows on the friend page" >&2; return 1; }
  y=$(row_at "$1" "$groups") || return 1
  friends=$(friend_rows "$main" | wc -l)
  local compare=$2
  at "$main" 21 "$y"
  if ! wait_for 10 eval '[ "$(friend_rows "$main" | wc -l)" "$compare" "$friends" ]'; then
    echo "10-friends: group $1 did not $3" >&2
    return 1
  fi
}
# The lower group first, so the other stays where it is.
toggle_group 3 -gt open || exit 1
toggle_group 2 -gt open || exit 1
grab_window friends-online-states "$main" 500 || exit 1
toggle_group 2 -lt close || exit 1
toggle_group 3 -lt close || exit 1
