# The main window's top as a new user first tries it: the search strip in
# search mode with the result list of a friend's name, then the signature
# in edit with a new text typed; one picture of both. The edit ends with
# Return (the new signature goes to the demo IM server, which logs it) and
# the clear button of the strip leaves search mode again. Each click must
# change what it aims at: the friend page for the search, the signature line
# for the edit. Then the match list as a user reaches a friend by it: "李"
# lists 李小红 and 李娜 from the friend list, the first row current
# (match-list.png), and Return opens 李小红's chat and ends search mode; the
# chat closes again.
main=$main_win
read -r _ _ width _ < <(window_area "$main" | tr , ' ')
page=$(area_of "$main" 10 140 260 300)
signature=$(area_of "$main" 70 40 200 22)
quiet_for 10 || exit 1
xdotool windowactivate --sync "$main" 2>/dev/null || true
# The hint over the search box (the friend page is open): search mode, then
# a friend's name: the result list replaces the friend page.
before=$(look "$page")
at "$main" 120 88
sleep 0.2
paste "张"
changed_settled "$page" "$before" || { echo "step 35: no result list for 张" >&2; exit 1; }
# The signature line: its full text selected for editing, then the new text.
before=$(look "$signature")
at "$main" 170 51
# (An edit with a blinking cursor never stands still.)
changed "$signature" "$before" || { echo "step 35: the signature did not turn into an edit" >&2; exit 1; }
sleep 0.2
before=$(look "$signature")
paste "今天的晨光球，守号第三期"
changed "$signature" "$before" || { echo "step 35: the new signature was not typed" >&2; exit 1; }
grab_window notices31-signature-edit-search-mode "$main" || exit 1
sent=$(log_count "$peer_log" "zqpeer: signature of")
xdotool key Return
wait_log 10 "$peer_log" "zqpeer: signature of" "$sent" || { echo "step 35: the new signature did not reach the server" >&2; exit 1; }
# The clear button at the strip's right end leaves search mode.
before=$(look "$page")
at "$main" $((width - 24)) 88
changed "$page" "$before" || { echo "step 35: search mode did not end" >&2; exit 1; }

# The match list: "李" matches two friends; Return opens the first row's chat. No draw's
# prompt may take the focus from the strip meanwhile.
quiet_for 20 || exit 1
before=$(look "$page")
at "$main" 120 88
sleep 0.2
paste "李"
changed_settled "$page" "$before" || { echo "step 35: no match list for 李" >&2; exit 1; }
# Two rows of names below the strip (the friend page's rows would be more).
rows=$("$peer" --rows "$(area_of "$main" 40 104 200 300)" 2>/dev/null | wc -l)
[ "$rows" -eq 2 ] || { echo "step 35: the match list for 李 shows $rows rows, not 2" >&2; exit 1; }
grab_window match-list "$main" || exit 1
listed=$(look "$page")
before=$(windows_of "$client_pid")
xdotool key Return
chat=$(new_window "$client_pid" "$before" 10) || { echo "step 35: Return opened no chat" >&2; exit 1; }
[ "$(xdotool getwindowname "$chat")" = "李小红" ] || {
  echo "step 35: Return opened \"$(xdotool getwindowname "$chat")\", not 李小红's chat" >&2; exit 1; }
close_window "$chat" || { echo "step 35: the chat did not close" >&2; exit 1; }
# Opening the row ended search mode: the friend page is back in place of the list.
changed "$page" "$listed" || { echo "step 35: the match list stayed after the chat opened" >&2; exit 1; }
