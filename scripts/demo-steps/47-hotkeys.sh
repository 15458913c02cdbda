# The global hot keys as a user presses them, whichever window has the focus:
# with the main window on its session page minimised (its "-" button, then
# unmapped as a window manager iconifies it) Ctrl+Shift+X brings it back;
# Ctrl+Shift+V starts the screen capture over the whole screen, which Escape
# ends.
main=$main_win
open_tab "$main" 251 || { echo "47-hotkeys: the session page did not show" >&2; exit 1; }
IFS=, read -r _ _ main_width _ <<<"$(window_area "$main")"
# The "-" button is the first of the two 24x22 buttons at the top right.
at "$main" $((main_width - 6 - 36)) 17
xdotool windowunmap --sync "$main"
# Whatever fails below, the main window is on the screen again for the next step.
trap 'window_visible "$main" || xdotool windowmap --sync "$main" 2>/dev/null || true' EXIT
window_gone 5 "$main" || { echo "47-hotkeys: the main window did not go" >&2; exit 1; }
# The focus goes to the desktop, away from every window of the client.
pointer_to 5 5
xdotool key ctrl+shift+x
# The key takes a waiting message first (the demo room's pushed lines): its
# chat window opens instead. Once that is closed, the next press brings the
# main window back. Lines pushed meanwhile (every 30 s) wait their turn too,
# so each window a press opens is closed as soon as it shows and the key
# pressed again, until the main window shows, within a bound.
presses=1
deadline=$(deadline_in 40)
while [ "$SECONDS" -lt "$deadline" ]; do
  wait_for 5 eval 'window_visible "$main" || [ -n "$(strays)" ]' || true
  window_visible "$main" && break
  for w in $(strays); do echo "47-hotkeys: press $presses opened \"$(xdotool getwindowname "$w" 2>/dev/null)\"" >&2; done
  close_strays >/dev/null 2>&1 || true
  pointer_to 5 5
  xdotool key ctrl+shift+x
  presses=$((presses + 1))
done
wait_for 10 window_visible "$main" || { echo "47-hotkeys: Ctrl+Shift+X did not bring the main window back" >&2; exit 1; }
quiet_for 8 || exit 1
settled "$(window_area "$main")" || exit 1
grab_window hotkey-main-window "$main" 800 || exit 1
back_to_friends_tab "$main" || { echo "47-hotkeys: the friend page did not come back" >&2; exit 1; }

# The capture holds the pointer, so a draw's win prompt could not be closed
# over it: it starts when no draw is near.
quiet_for 15 || exit 1
before=$(windows_of "$client_pid")
pointer_to 5 5
xdotool key ctrl+shift+v
shot=$(new_window "$client_pid" "$before" 10) || { echo "47-hotkeys: Ctrl+Shift+V opened no capture" >&2; exit 1; }
IFS=, read -r _ _ shot_width shot_height <<<"$(window_area "$shot")"
# The capture covers the screen.
[ "$shot_width" -ge 1000 ] && [ "$shot_height" -ge 700 ] || {
  echo "47-hotkeys: the capture window is ${shot_width}x${shot_height}, not the screen" >&2; exit 1; }
grab_window hotkey-capture "$shot" 800 || exit 1
xdotool key Escape
window_gone 5 "$shot" || { echo "47-hotkeys: Escape did not end the capture" >&2; exit 1; }
