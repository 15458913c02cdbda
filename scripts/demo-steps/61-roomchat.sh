# The room chat: ZqBrimle in demo room 8001 as in 60-roomwindow.sh. After the
# joins the demo Brimle server has member 300100201 say a line with a face on
# the public channel, a manager a line on the manager channel, and the member
# a picture that ZqClient fetches from the demo file server. The user
# clicks the input, pastes a Chinese line, picks a face in the face picker and
# presses Return; the picture is taken once the server has the request (60).
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "room chat: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
# The room's chat stored by earlier runs and steps goes first, so that the
# picture shows this run's lines once each.
rm -f "$HOME/Documents/ZqClient Files/${brimle_args[0]}/data/DBBrimle.db"
# The member's picture lands in the user's picture folder once fetched.
picture="$HOME/Documents/ZqClient Files/${brimle_args[0]}/Images/demo-draw.png"
rm -f "$picture"
before_offered=$(log_count "$peer_log" "picture offered")
out=$run_dir/ZqBrimle-chat.out
before_said=$(log_count "$peer_log" "chat said")
before_sent=$(log_count "$peer_log" "chat request 60")
# ZqBrimle writes its log beside the programs, one file a day.
brimle_log="$(dirname "$client")/Log/ZqBrimle_$(date +%F).log"
before_input=$(log_count "$brimle_log" "room chat input at")
"$(dirname "$client")/ZqBrimle" "${brimle_args[@]}" >"$out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$out" >&2; echo "room chat: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$peer_log" "chat said" "$before_said" || { echo "room chat: the members said nothing" >&2; exit 1; }
wait_log 30 "$brimle_log" "room chat input at" "$before_input" || { echo "room chat: the chat panel did not start" >&2; exit 1; }
wait_log 30 "$peer_log" "picture offered" "$before_offered" || { echo "room chat: the member offered no picture" >&2; exit 1; }
wait_for 30 test -s "$picture" || { echo "room chat: the member's picture was not fetched from the file server" >&2; exit 1; }
read -r input_x input_y face_x face_y < <(sed -n 's/.*room chat input at \([0-9]*\) \([0-9]*\) face button at \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4/p' "$brimle_log" | tail -1)
quiet_for 1 "$room" || true
at "$room" $((input_x + 40)) $((input_y + 20))
paste "大家好，今晚一起看开奖！"
at "$room" $((face_x + 11)) $((face_y + 11))
picker=$(wait_window 10 "^FaceWidget\$" "$brimle_pid") || { echo "room chat: no face picker" >&2; exit 1; }
quiet_for 1 "$picker" || true
# The fourth face of the first row.
at "$picker" $((10 + 3 * 29 + 14)) $((10 + 14))
window_gone 10 "$picker" || { echo "room chat: the face picker stayed open" >&2; exit 1; }
at "$room" $((input_x + 200)) $((input_y + 20))
xdotool key --clearmodifiers Return
wait_log 30 "$peer_log" "chat request 60" "$before_sent" || { echo "room chat: the server got no chat request" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-chat "$room" 1500 || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
