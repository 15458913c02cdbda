# The search window's result pages against the demo IM server: a keyword
# with many matches typed into the people box and Return (the first page of
# person cards with names, areas and page dots), the next-page button (the
# second page slides in), the room tab searched with a keyword some rooms
# hold (room cards six to a page), then back on the people tab a person
# card's head picture, which opens the profile window. Everything opened is
# closed afterwards.
main=$main_win
read -r _ _ width height < <(window_area "$main" | tr , ' ')
quiet_for 10 || exit 1
at "$main" $((width - 34)) $((height - 38))
search=$(wait_window 10 '^查找$' "$client_pid") || { echo "step 39: the search window did not open" >&2; exit 1; }
profile=""
# Whatever fails below, the windows this step opened close again (by their
# close buttons), so the next step finds the search window closed.
trap '[ -z "$profile" ] || ask_close "$profile" || true; ask_close "$search" || true' EXIT
settled "$(window_area "$search")" || exit 1
body=$(area_of "$search" 20 270 800 370)
# The page-dot row under the cards, between the side arrows.
dots=$(area_of "$search" 40 548 748 50)
# page_dots [more]: the checked dot shows; with "more", unchecked ones too.
page_dots() {
  [ "$(colour_share "$dots" '#1d92eb')" -gt 0 ] || return 1
  [ -z "${1:-}" ] || [ "$(colour_share "$dots" '#c8c8c8')" -gt 0 ]
}
quiet_for 10 || exit 1

# The people keyword box, a keyword, Return.
at "$search" 177 89
sleep 0.2
paste "彩"
sleep 0.2
before=$(look "$body")
xdotool key Return
changed_settled "$body" "$before" || { echo "step 39: the people search showed no page" >&2; exit 1; }
# The sex icons of the person cards.
cards() { [ "$(colour_share "$body" '#2f9ae8')" -gt 0 ]; }
wait_for 10 cards || { echo "step 39: no person cards on the page" >&2; exit 1; }
settled "$body" || exit 1
page_dots more || { echo "step 39: no page dots under the people" >&2; exit 1; }
grab_window search-results-people "$search" || exit 1

# The next-page arrow at the right of the result area.
before=$(look "$body")
at "$search" 816 399
changed_settled "$body" "$before" || { echo "step 39: the next page did not show" >&2; exit 1; }
wait_for 10 cards || { echo "step 39: no person cards on page 2" >&2; exit 1; }
settled "$body" || exit 1
page_dots more || { echo "step 39: no page dots under page 2" >&2; exit 1; }
grab_window search-results-page2 "$search" || exit 1

# The "找群" tab, its keyword box, Return.
before=$(look "$body")
at "$search" 496 49
changed_settled "$body" "$before" || { echo "step 39: the room tab did not show" >&2; exit 1; }
at "$search" 380 110
sleep 0.2
xdotool key ctrl+a # the people keyword came along with the tab
paste "游戏"
sleep 0.2
before=$(look "$body")
xdotool key Return
changed_settled "$body" "$before" || { echo "step 39: the room search showed no page" >&2; exit 1; }
# The painted frame of the room cards.
wait_for 10 eval '[ "$(colour_share "$body" "#f4f4f4")" -gt 0 ]' || { echo "step 39: no room cards on the page" >&2; exit 1; }
settled "$body" || exit 1
page_dots || { echo "step 39: no page dots under the rooms" >&2; exit 1; }
grab_window search-results-rooms "$search" || exit 1

# Back on the "找好友" tab, the head picture of the page's first card.
before=$(look "$body")
at "$search" 356 49
changed_settled "$body" "$before" || { echo "step 39: the people tab did not show" >&2; exit 1; }
wait_for 10 cards || { echo "step 39: the people tab lost its cards" >&2; exit 1; }
at "$search" 87 262
profile=$(wait_window 10 '^个 *人 *资 *料$' "$client_pid") || { echo "step 39: the profile window did not open" >&2; exit 1; }
settled "$(window_area "$profile")" || exit 1
grab_window search-card-profile "$profile" || exit 1
# The close button at the title's right end (452, 21 from its top left, shadow included).
at "$profile" 452 21
window_gone 5 "$profile" || { echo "step 39: the profile window did not close" >&2; exit 1; }
profile=""

at "$search" 822 17
window_gone 5 "$search" || { echo "step 39: the search window did not close" >&2; exit 1; }
trap - EXIT
