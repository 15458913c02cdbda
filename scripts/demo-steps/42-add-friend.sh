# Adding a friend found by the search window: the people search, the add
# button of the first card opens the add wizard on its group page
# (wizard-group-page.png), Next sends the request and shows the finish page
# with recommended people (wizard-finish.png), Finish closes it and the new
# friend's row shows in the main window's tree (friend-added.png).
main=$main_win
read -r _ _ width height < <(window_area "$main" | tr , ' ')
friends=$(area_of "$main" 0 100 "$width" $((height - 180)))
quiet_for 10 || exit 1
at "$main" $((width - 34)) $((height - 38))
search=$(wait_window 10 '^查找$' "$client_pid") || { echo "step 42: the search window did not open" >&2; exit 1; }
settled "$(window_area "$search")" || exit 1
body=$(area_of "$search" 20 230 800 370)
quiet_for 10 || exit 1

at "$search" 177 89
sleep 0.2
paste "彩"
sleep 0.2
before=$(look "$body")
xdotool key Return
changed_settled "$body" "$before" || { echo "step 42: the people search showed no page" >&2; exit 1; }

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
