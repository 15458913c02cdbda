# A friend request (two-client run only). A third client logs in as 孙晓雨
# (100200303), whose account asks that a request be agreed to. The demo
# user finds her by the people search and sends a request through the add
# wizard (verification page, group page, finish page); her message key
# opens the request (friend-request.png), she agrees and keeps the first
# group in her own wizard, the demo user's client adds her without a page,
# and both trees show the other (friend-request-done.png).
#
# Two clients on one screen cannot both hold the same global hot key: the
# demo user's client holds Ctrl+Shift+X, so 孙晓雨's takes its messages with
# Ctrl+Alt+X, set in her hot-key table as a user would in the settings (her
# client is started once to make its database, then again with the key).
#
# Positions are read from the windows at run time; what the step relies on:
# - the main window's search button 34 px from its right and 38 px from its
#   bottom; the search window's keyword field at (177, 89), the first card's
#   add button at (150, 284), its close button at (822, 17);
# - the add wizard's Next at (332, 374) and Finish at (408, 374);
# - the request dialog's confirm button $confirm_dx px from its right and
#   $confirm_dy px from its bottom.
[ -n "${second_pid:-}" ] || { echo "56-friend-request: a two-client step, skipped"; exit 0; }

# The request dialog's confirm button, from its right and bottom edges.
confirm_dx=124
confirm_dy=27
# The verification text field of the add wizard's first page.
proving_x=220
proving_y=230
own_id=100200303
demo_id=100200300
third_home="$build/demo-home-3"
third_pid=""
trap '[ -z "$third_pid" ] || kill "$third_pid" 2>/dev/null || true' EXIT

# start_third: 孙晓雨's client under its own home, with her account remembered.
start_third() {
  mkdir -p "$third_home/Documents/ZqClient Files/All Users" "$third_home/.config" "$third_home/.local/share" \
    "$third_home/.cache"
  mkdir -p -m 700 "$third_home/.runtime"
  "$peer" --remember-demo "$third_home/Documents/ZqClient Files/All Users/data.db" --account "$own_id" >/dev/null 2>&1
  HOME="$third_home" XDG_CONFIG_HOME="$third_home/.config" XDG_DATA_HOME="$third_home/.local/share" \
    XDG_CACHE_HOME="$third_home/.cache" XDG_RUNTIME_DIR="$third_home/.runtime" \
    "$client" 1 >>"$run_dir/ZqClient-3.out" 2>&1 &
  third_pid=$!
}
# third_main BEFORE: a login of 孙晓雨 after BEFORE logged ones, and her main window.
third_main() {
  wait_log 60 "$peer_log" "logged in at the login server: $own_id" "$1" || return 1
  wait_window 30 '^Zq彩票管家$' "$third_pid"
}
hot_key_db="$third_home/Documents/ZqClient Files/$own_id/data/DBChat.db"
hot_key() {
  python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
if len(sys.argv) > 2:
    db.execute("UPDATE HotKeySet SET UserSetValue = ? WHERE HotKeyNum = 0", (sys.argv[2],))
    db.commit()
print(db.execute("SELECT UserSetValue FROM HotKeySet WHERE HotKeyNum = 0").fetchone()[0])' "$hot_key_db" "$@" 2>/dev/null
}
if [ "$(hot_key)" != "Ctrl+Alt+X" ]; then
  logins=$(log_count "$peer_log" "logged in at the login server: $own_id")
  start_third
  third_main "$logins" >/dev/null || { echo "56-friend-request: 孙晓雨's client did not log in" >&2; exit 1; }
  kill "$third_pid"
  wait "$third_pid" 2>/dev/null || true
  third_pid=""
  [ "$(hot_key Ctrl+Alt+X)" = "Ctrl+Alt+X" ] || { echo "56-friend-request: her hot key could not be set" >&2; exit 1; }
fi
logins=$(log_count "$peer_log" "logged in at the login server: $own_id")
start_third
main_c=$(third_main "$logins") || { echo "56-friend-request: 孙晓雨's client did not log in" >&2; exit 1; }
# Her win prompts are closed with the others'.
second_pid="$second_pid $third_pid"
main_a=$main_win
xdotool windowmove "$main_a" 0 0
# 李小红's main window behind hers, at the screen's right edge.
xdotool windowmove "$second_win" $((1280 - $(window_area "$second_win" | cut -d, -f3))) 0
xdotool windowmove "$main_c" $((1280 - $(window_area "$main_c" | cut -d, -f3))) 0
for main in "$main_a" "$main_c"; do
  at "$main" 41 122
  settled "$(window_area "$main")" || exit 1
done

# ---- The request ----------------------------------------------------------------
# failed NAME TEXT: a picture of the screen for the record, and the failure.
failed() {
  "$peer" --grab "$run_dir/56-failed-$1.png" >/dev/null 2>&1 || true
  echo "56-friend-request: $2" >&2
  exit 1
}
read -r _ _ width_a height_a < <(window_area "$main_a" | tr , ' ')
read -r _ _ width_c height_c < <(window_area "$main_c" | tr , ' ')
friends_a=$(area_of "$main_a" 0 140 "$width_a" $((height_a - 220)))
friends_c=$(area_of "$main_c" 0 140 "$width_c" $((height_c - 220)))
quiet_for 15 || exit 1
at "$main_a" $((width_a - 34)) $((height_a - 38))
search=$(wait_window 10 '^查找$' "$client_pid") || failed search "the search window did not open"
settled "$(window_area "$search")" || exit 1
body=$(area_of "$search" 20 230 800 370)
at "$search" 177 89
sleep 0.2
paste "孙晓雨"
sleep 0.2
before=$(look "$body")
xdotool key Return
changed_settled "$body" "$before" || failed search "the people search showed no page"
at "$search" 150 284
wizard=$(wait_window 10 '^添加好友$' "$client_pid") || failed search "the add wizard did not open"
settled "$(window_area "$wizard")" || exit 1
pages=$(area_of "$wizard" 10 60 430 290)
# A verification text typed on the first page.
at "$wizard" "$proving_x" "$proving_y"
sleep 0.2
paste "你好，我是演示用户，一起研究晨光球吧！"
sleep 0.3
# The verification page, then the group page, then the request goes and the finish page shows.
requests=$(log_count "$peer_log" "zqpeer: common notice 16 from $demo_id to $own_id")
for page in group finish; do
  before=$(look "$pages")
  at "$wizard" 332 374
  changed_settled "$pages" "$before" || failed wizard "Next showed no $page page"
done
wait_log 10 "$peer_log" "zqpeer: common notice 16 from $demo_id to $own_id" "$requests" || failed wizard "no request went"
at "$wizard" 408 374
window_gone 15 "$wizard" || failed wizard "the wizard did not close"
at "$search" 822 17
window_gone 5 "$search" || failed search "the search window did not close"
friends_before_a=$(look "$friends_a")
friends_before_c=$(look "$friends_c")

# 孙晓雨 takes her waiting message: the request.
quiet_for 15 || exit 1
before=$(windows_of "$third_pid")
pointer_to 5 5
xdotool key ctrl+alt+x
request=$(new_window "$third_pid" "$before" 15) || failed request "her key opened no request"
[ "$(xdotool getwindowname "$request")" = "添加好友" ] || failed request "her key opened \"$(xdotool getwindowname "$request")\""
settled "$(window_area "$request")" || exit 1
grab_window friend-request "$request" || exit 1

# She agrees (the default choice) and confirms; her own wizard opens on its
# group page with the first group chosen, Next adds the demo user and Finish
# closes it; the demo user's client adds her without a page.
adds_c=$(log_count "$peer_log" "zqpeer: add friend from $own_id to $demo_id")
adds_a=$(log_count "$peer_log" "zqpeer: add friend from $demo_id to $own_id")
read -r _ _ width_r height_r < <(window_area "$request" | tr , ' ')
at "$request" $((width_r - confirm_dx)) $((height_r - confirm_dy))
window_gone 10 "$request" || failed request "the request dialog did not close"
wizard=$(wait_window 15 '^添加好友$' "$third_pid") || failed request "her wizard did not open"
settled "$(window_area "$wizard")" || exit 1
pages=$(area_of "$wizard" 10 60 430 290)
before=$(look "$pages")
at "$wizard" 332 374
wait_log 10 "$peer_log" "zqpeer: add friend from $own_id to $demo_id" "$adds_c" || failed wizard "her add did not go"
changed_settled "$pages" "$before" || failed wizard "Next showed no finish page"
at "$wizard" 408 374
window_gone 15 "$wizard" || failed wizard "her wizard did not close"
wait_log 15 "$peer_log" "zqpeer: add friend from $demo_id to $own_id" "$adds_a" || failed trees "the demo user's client did not add her"
changed_settled "$friends_a" "$friends_before_a" || failed trees "the demo user's tree did not change"
changed_settled "$friends_c" "$friends_before_c" || failed trees "her tree did not change"
# Her only group opened, to show the demo user's row.
group_y=$(row_at 1 "$(group_rows "$main_c")") || failed trees "her tree shows no group"
shown=$(look "$friends_c")
at "$main_c" 60 "$group_y"
changed_settled "$friends_c" "$shown" || failed trees "her group did not open"
quiet_for 5 || exit 1
grab_window friend-request-done "$main_c" || exit 1
# Her client ends with the step (the trap above); the demo user keeps her as a friend for this run.
