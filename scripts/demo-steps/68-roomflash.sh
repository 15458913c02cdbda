# The draw video panel of the Brimle room window, as the host: ZqBrimle for
# demo room 8001 learns the room's Flash (lottery 100, package 1) from the
# room-list peer, fetches package 1 from the update server when it is missing
# and shows the player's still frame (video is not played on Linux). The host
# opens the choice dialog with the set button, picks "江西时时彩" and OK: the
# room-list peer accepts, the Brimle peer sends the choice to the room, and the
# panel fetches package 3 behind its overlay, then shows the player again.
program_dir=$(dirname "$client")
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "room flash: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
first_before=$(log_count "$brimle_log" "Flash started: lottery 100 Flash 1")
chosen_before=$(log_count "$brimle_log" "Flash started: lottery 101 Flash 3")
team_before=$(log_count "$brimle_log" "Manager team: ")
# Package 3 comes from the server in this step, whatever an earlier run left.
rm -rf "$program_dir/resource/flash3"
"$program_dir/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-flash.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-flash.out" >&2; echo "room flash: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Manager team: " "$team_before" || { echo "room flash: no team listed" >&2; exit 1; }
wait_log 90 "$brimle_log" "Flash started: lottery 100 Flash 1" "$first_before" || { echo "room flash: package 1 did not start" >&2; exit 1; }
# The panel sits at (253, 46) of the room window; the player at (16, 7) in it, 563 x 370.
player=$(area_of "$room" 269 53 563 370)
ball_share() { colour_share "$player" "#ffc82e"; }
wait_for 15 eval '[ "$(ball_share)" -gt 10000 ]' || { echo "room flash: the player's still frame does not show" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window room-flash "$room" 800 || exit 1
# The set button (42 x 28 at (537, 350) of the panel), blue, shown to the
# host over the player once the own role is known.
set_button=$(area_of "$room" 790 396 42 28)
wait_for 15 eval '[ "$(colour_share "$set_button" "#2e81c1")" -gt 300 ]' || { echo "room flash: the host's set button does not show" >&2; exit 1; }
at "$room" 811 410
dialog=$(wait_window 15 "^开奖视频设置\$" "$brimle_pid") || { echo "room flash: the choice dialog did not open" >&2; exit 1; }
# The preview keeps moving, so the dialog is taken once its blue title bar shows.
wait_for 10 eval '[ "$(colour_share "$(area_of "$dialog" 0 0 635 38)" "#2e81c1")" -gt 10000 ]' || { echo "room flash: the dialog's blue title bar does not show" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window flash-choice "$dialog" 600 || exit 1
# "江西时时彩", then OK.
at "$dialog" 160 117
at "$dialog" 527 432
window_gone 15 "$dialog" || { echo "room flash: the dialog stayed open" >&2; exit 1; }
# The overlay: its light picture over the player while package 3 comes in.
wait_for 15 eval '[ "$(colour_share "$player" "#f0f5fa")" -gt 50000 ]' || { echo "room flash: no download overlay" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window flash-download "$room" 200 || exit 1
wait_log 90 "$brimle_log" "Flash started: lottery 101 Flash 3" "$chosen_before" || { echo "room flash: package 3 did not start" >&2; exit 1; }
wait_for 15 eval '[ "$(ball_share)" -gt 10000 ]' || { echo "room flash: the still frame did not come back" >&2; exit 1; }
[ "$(log_count "$run_dir/ftppeer-retr.log" "RETR /update/resource/flash3/")" -ge 2 ] || { echo "room flash: package 3 was not fetched" >&2; exit 1; }
pictures_differ || exit 1
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
