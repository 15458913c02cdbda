# The settings window as a new user opens it: "系统设置" from the main menu
# (its first entry), pictured once the demo IM server's answer has taken the
# waiting overlay away (settings-base.png). The "防骚扰" button scrolls to
# the verification choices and "需要验证消息" goes to the server (its log
# shows the new mode). The window reads the blocked contacts from the chat
# database when it opens, and the answer stores them there: once stored, the
# window is opened anew, "会话窗口" scrolls to "屏蔽联系人管理", which lists
# the blocked contact the server keeps for the demo user (settings-blocked.png);
# "热键" scrolls to "设置热键", which shows the hot-key window
# (settings-hotkeys.png); the mode goes back to "允许任何人" before that, and
# closing the settings window hides the hot-key window with it.
#
# Positions in the 656 x 497 window (a 6-px shadow around it): the
# navigation buttons, 154 x 41 each, stand one below the other from y 52;
# a button scrolls its page to the top of the list right of them (from
# y 52), where the controls stand $control_x px from the window's left; the
# close button 22 px from the right and 21 px from the top.
main=$main_win
nav_x=83
control_x=330
failed() {
  "$peer" --grab "$run_dir/48-failed-$1.png" >/dev/null 2>&1 || true
  echo "48-settings: $2" >&2
  exit 1
}
# navigate N: navigation button N clicked; the list shows its page once it stands still.
navigate() {
  local list before
  list=$(area_of "$settings" 160 52 470 430)
  before=$(look "$list")
  at "$settings" "$nav_x" $((52 + 41 * ($1 - 1) + 20))
  changed_settled "$list" "$before"
}
# selected N: navigation button N is drawn selected (its text in the bar's blue, not veiled).
selected() { [ "$(colour_share "$(area_of "$settings" 6 $((52 + 41 * ($1 - 1))) 154 41)" "#2e81c1")" -gt 20 ]; }

# open_settings: the main menu's first entry; sets $settings to the window
# once the server was asked and its answer took the waiting overlay, which
# veils the whole body, away.
open_settings() {
  local asked menu before
  asked=$(log_count "$peer_log" "zqpeer: settings asked by 100200300")
  before=$(windows_of "$client_pid")
  at "$main" 23 594
  menu=$(new_window "$client_pid" "$before" 10) || failed menu "the main menu did not open"
  xdotool key Down Return
  settings=$(wait_window 10 '^系统设置$' "$client_pid") || failed open "the settings window did not open"
  window_gone 5 "$menu" || failed menu "the main menu stayed open"
  wait_log 10 "$peer_log" "zqpeer: settings asked by 100200300" "$asked" ||
    failed ask "no settings request reached the server"
  wait_for 10 selected 1 || failed answer "the waiting overlay did not go"
  settled "$(window_area "$settings")" || exit 1
}
# close_settings WINDOW...: the settings window's close button; the windows are gone then.
close_settings() {
  local window
  at "$settings" $((656 - 22)) 21
  for window in "$settings" "$@"; do
    window_gone 5 "$window" || failed close "closing the settings window left a window open"
  done
}
# The blocked contacts the server's answer stored in the chat database.
stored_blocks() {
  python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM ShieldPerson").fetchone()[0])' \
    "$HOME/Documents/ZqClient Files/100200300/data/DBChat.db" 2>/dev/null || echo 0
}

quiet_for 20 || exit 1
open_settings
[ "$(window_area "$settings" | cut -d, -f3,4)" = "656,497" ] || failed size "the window is not 656 x 497"
quiet_for 3 || exit 1
grab_window settings-base "$settings" || exit 1

# "防骚扰": the verification choices at the list's top, "需要验证消息" the second.
navigate 3 || failed disturb "the list did not scroll to 防骚扰"
selected 3 || failed disturb "防骚扰 is not selected"
changes=$(log_count "$peer_log" "zqpeer: verification mode of 100200300 now 1")
at "$settings" "$control_x" $((52 + 61))
wait_log 10 "$peer_log" "zqpeer: verification mode of 100200300 now 1" "$changes" ||
  failed mode "the new verification mode did not reach the server"
close_settings

# The window reads the blocked contacts when it opens: once the answer's rows are stored, it opens anew.
wait_for 10 eval '[ "$(stored_blocks)" -gt 0 ]' || failed blocked "the answer's blocked contacts were not stored"
quiet_for 25 || exit 1
open_settings
# "会话窗口": "屏蔽联系人管理" below its four check boxes.
navigate 4 || failed session "the list did not scroll to 会话窗口"
before=$(windows_of "$client_pid")
at "$settings" "$control_x" $((52 + 117))
blocked=$(new_window "$client_pid" "$before" 10) || failed blocked "屏蔽联系人管理 opened no window"
[ "$(xdotool getwindowname "$blocked" 2>/dev/null)" = "屏蔽联系人管理" ] || failed blocked "the new window is not titled 屏蔽联系人管理"
settled "$(window_area "$blocked")" || exit 1
[ -n "$("$peer" --rows "$(area_of "$blocked" 20 128 340 100)" 2>/dev/null)" ] || failed blocked "the block list shows no entry"
quiet_for 3 || exit 1
grab_window settings-blocked "$blocked" || exit 1
# Its close button, 22 px from its right and 24 px from its top: it lies over the pages.
at "$blocked" $(($(window_area "$blocked" | cut -d, -f3) - 22)) 24
window_gone 5 "$blocked" || failed blocked "the block list did not close"

# Back to "允许任何人", the first choice.
navigate 3 || failed disturb "the list did not scroll back to 防骚扰"
changes=$(log_count "$peer_log" "zqpeer: verification mode of 100200300 now 0")
at "$settings" "$control_x" $((52 + 35))
wait_log 10 "$peer_log" "zqpeer: verification mode of 100200300 now 0" "$changes" ||
  failed mode "the mode did not go back to 允许任何人"

# "热键": "设置热键" below its line of text; the hot-key window is also titled "系统设置".
navigate 5 || failed hotkeys "the list did not scroll to 热键"
before=$(windows_of "$client_pid")
at "$settings" "$control_x" $((52 + 40))
hotkeys=$(new_window "$client_pid" "$before" 10) || failed hotkeys "设置热键 opened no window"
[ "$(window_area "$hotkeys" | cut -d, -f3,4)" = "467,425" ] || failed hotkeys "设置热键 opened no hot-key window"
# The hot-key window is made with the main window and shown anew here: X maps
# it where it stood in the stack, below the settings window opened since; a
# window manager raises a window that is shown, so the step does as one does.
# The picture then checks that it is the one on top.
xdotool windowraise "$hotkeys"
settled "$(window_area "$hotkeys")" || exit 1
quiet_for 3 || exit 1
grab_window settings-hotkeys "$hotkeys" || exit 1

# The settings window's close button hides the hot-key window too.
close_settings "$hotkeys"
