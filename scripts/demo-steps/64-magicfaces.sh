# The magic faces and tips of the Brimle room window: ZqBrimle for demo room
# 8001 with the demo's eight faces in its program folder. The mouse on the
# third face shows its preview; a click sends the face, which plays over the
# room and writes its line into the public chat. 20 s after the members
# joined, a manager's tip pops up in the bottom-right corner while the wide
# public notice scrolls (and the manager's face plays after the own one).
program_dir=$(dirname "$client")
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "magic faces: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
faces_before=$(log_count "$brimle_log" "Magic faces: 8 faces shown")
own_before=$(log_count "$brimle_log" "plays, mode 1")
member_before=$(log_count "$brimle_log" "Magic face 大笑.gif plays, mode 2")
tips_before=$(log_count "$brimle_log" "Tips shown:")
joined_before=$(log_count "$peer_log" "members joined")
# No draw's win prompt may come up between the preview and the click: the
# prompt's close takes the pointer off the face, and once (a Release run) the
# click after the pointer came back played nothing. Waited for before the
# start, as the manager's face 20 s after the join would make the click wait.
quiet_for 20 || exit 1
"$program_dir/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-faces.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-faces.out" >&2; echo "magic faces: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Magic faces: 8 faces shown" "$faces_before" || { echo "magic faces: the eight demo faces are not shown" >&2; exit 1; }
wait_log 30 "$peer_log" "members joined" "$joined_before" || { echo "magic faces: no members joined" >&2; exit 1; }
# face_preview: the pointer onto the third face of the table's first row
# (title bar 46, the face panel at 538 below it, its table 20 px in and 43 px
# down, cells of 42) from off it; prints the preview.
# A win prompt that the picture closes takes the pointer off the face and the
# preview goes: the pointer then comes back to the face, so that the picture
# shows the preview and the click below lands on the face.
face_preview() {
  local before
  before=$(windows_of "$brimle_pid")
  xdotool mousemove --window "$room" 1 300
  xdotool mousemove --window "$room" 125 648
  new_window_near "$brimle_pid" "$before" 10 || { echo "magic faces: no preview over the third face" >&2; return 1; }
}
grab_over_pid="$brimle_pid" grab_popup room-face-preview "$room" 800 face_preview || exit 1
xdotool click 1
wait_log 10 "$brimle_log" "plays, mode 1" "$own_before" ||
  { echo "magic faces: the click played no face" >&2; tell_windows "$brimle_pid"; tell_windows "$client_pid"; exit 1; }
grep -F "plays, mode 1" "$brimle_log" | tail -1 | grep -qF "Magic face 害羞.gif" || { echo "magic faces: the click played another face than the third" >&2; exit 1; }
xdotool mousemove --window "$room" 600 300
grab_over_pid="$brimle_pid" grab_window room-magic-face "$room" 1500 || exit 1
# The manager's tip, and the manager's face after the own one.
wait_log 40 "$brimle_log" "Tips shown:" "$tips_before" || { echo "magic faces: no tip popped up" >&2; exit 1; }
wait_log 20 "$brimle_log" "Magic face 大笑.gif plays, mode 2" "$member_before" || { echo "magic faces: the manager's face did not play" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-tips "$room" 1200 || exit 1
pictures_differ || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
