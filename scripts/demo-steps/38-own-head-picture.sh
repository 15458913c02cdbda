# The own head picture opens the own profile window; its head picture opens
# the head-picture chooser. Both are closed afterwards.
main=$main_win
quiet_for 10 || exit 1
at "$main" 40 43
profile=$(wait_window 10 '^个 人 资 料$' "$client_pid") || { echo "step 38: the profile window did not open" >&2; exit 1; }
settled "$(window_area "$profile")" || exit 1
quiet_for 10 || exit 1
at "$profile" 66 66
chooser=$(wait_window 10 '^头像设置$' "$client_pid") || { echo "step 38: the head-picture chooser did not open" >&2; exit 1; }
settled "$(window_area "$chooser")" || exit 1
grab_window notices33-head-picture-chooser "$chooser" || exit 1
# Without a window manager a program that ended before this step can leave
# the X focus nowhere, so keys are not trusted to close the chooser: its
# "取 消" button is pressed (about 50 px left of its right edge and 27 px above
# its bottom, a few more with the shadow). The profile window, whose view
# page has no bottom buttons, is closed by the close button at its title's
# right end (452, 21 from its top left, shadow included). The step checks
# that both really closed.
read -r _ _ w h < <(window_area "$chooser" | tr , ' ')
at "$chooser" $((w - 56)) $((h - 30))
window_gone 5 "$chooser" || { echo "step 38: the chooser did not close" >&2; exit 1; }
at "$profile" 452 21
window_gone 5 "$profile" || { echo "step 38: the profile window did not close" >&2; exit 1; }
