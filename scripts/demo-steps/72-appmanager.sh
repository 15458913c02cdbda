# The host's application manager and the plan-manager page: ZqBrimle for demo
# room 8001 beside the logged-in client, the demo user as host. The plan
# centre's set button opens the manager on the room-list server's catalogue
# and "apply.xml" (app-manager.png); the host deletes the chosen 福彩3D定胆计划
# (OK in the prompt) and adds PlanTool.zip, a tool not yet beside ZqBrimle,
# which comes from the update server's FTP site while the picture
# app-manager-download.png is taken, and joins the chosen row. Closing the
# manager sends the change list; the room-list server answers, the host's
# common notice comes back through the Brimle server and the panel fetches the
# VIP list again (plan-centre-after.png). The bottom bar's plan button opens
# the plan-manager page, which the demo's page server answers with the
# parameters it got and its verdict on the signature (plan-manager.png); the
# page's exit button closes it.
program_dir=$(dirname "$client")
brimle_args=()
mapfile -t brimle_args < <("$peer" --brimle-args --role 0 --port-offset "$port_offset")
[ ${#brimle_args[@]} -eq 21 ] || { echo "app manager: expected 21 arguments, got ${#brimle_args[@]}" >&2; exit 1; }
room_name=${brimle_args[4]}
brimle_log="$program_dir/Log/ZqBrimle_$(date +%Y-%m-%d).log"
plan_log="$run_dir/planpage.log"
# The tool comes anew every run.
rm -f "$program_dir/PlanTool.zip"
team_before=$(log_count "$brimle_log" "Manager team: ")
tiles_before=$(log_count "$brimle_log" "VIP list: ")
manager_before=$(log_count "$brimle_log" "Application manager: ")
done_before=$(log_count "$brimle_log" "Application download finished: ")
closed_before=$(log_count "$brimle_log" "Application manager closed: ")
retr_before=$(log_count "$run_dir/ftppeer-retr.log" "PlanTool.zip")
page_before=$(log_count "$plan_log" "zqpeer: plan page requested:")
"$program_dir/ZqBrimle" "${brimle_args[@]}" >"$run_dir/ZqBrimle-appmanager.out" 2>&1 &
brimle_pid=$!
trap 'kill "$brimle_pid" 2>/dev/null || true' EXIT
room=$(wait_window 30 "^$room_name\$" "$brimle_pid") || { cat "$run_dir/ZqBrimle-appmanager.out" >&2; echo "app manager: no window \"$room_name\"" >&2; exit 1; }
wait_log 30 "$brimle_log" "Manager team: " "$team_before" || { echo "app manager: no team listed" >&2; exit 1; }
grep -F "Manager team: " "$brimle_log" | tail -1 | grep -qF "own role 0" || { echo "app manager: the demo user is not the host" >&2; exit 1; }
wait_log 30 "$brimle_log" "VIP list: " "$tiles_before" || { echo "app manager: no VIP list" >&2; exit 1; }
grep -F "VIP list: " "$brimle_log" | tail -1 | grep -qF "VIP list: 5 tiles" || { echo "app manager: not the five tiles of the VIP list" >&2; exit 1; }
tiles_before=$(log_count "$brimle_log" "VIP list: ")

# The draws' win prompts slide up at the screen's bottom right, over the manager's row: none comes
# while the manager is worked.
quiet_for 25 || exit 1
# ---- The manager: the set button right of the panel's title "VIP群推荐".
at "$room" 224 76
manager=$(wait_window 15 "^添加应用\$" "$brimle_pid") || { echo "app manager: no manager window" >&2; exit 1; }
wait_log 10 "$brimle_log" "Application manager: " "$manager_before" || { echo "app manager: the manager logged nothing" >&2; exit 1; }
grep -F "Application manager: " "$brimle_log" | tail -1 | grep -qF "5 chosen" || { echo "app manager: not the five chosen applications" >&2; exit 1; }
settled "$(window_area "$manager")" || exit 1
grab_over_pid="$brimle_pid" grab_window app-manager "$manager" 800 || exit 1

# ---- Deleting 福彩3D定胆计划, the third chosen tile, by its corner button; OK in the prompt.
row=$(area_of "$manager" 50 475 700 105)
before=$(look "$row")
at "$manager" 260 501
prompt=$(wait_window 10 "^提示！\$" "$brimle_pid") || { echo "app manager: no delete prompt" >&2; exit 1; }
at "$prompt" 316 199
window_gone 10 "$prompt" || { echo "app manager: the delete prompt stayed" >&2; exit 1; }
changed_settled "$row" "$before" || { echo "app manager: the row did not change" >&2; exit 1; }

# ---- Adding PlanTool.zip: its add button shows where its name was while the pointer is on it.
quiet_for 20 || exit 1
tool=$(area_of "$manager" 48 340 80 90)
before=$(look "$tool")
pointer_to 0 0
at "$manager" 85 375
at "$manager" 85 416
wait_log 10 "$run_dir/ftppeer-retr.log" "PlanTool.zip" "$retr_before" || { echo "app manager: the tool was not fetched" >&2; exit 1; }
pointer_to 0 0
# The tile shows the percentage on its picture while the package comes (8 MiB at 1 MiB/s).
changed "$tool" "$before" 5 || { echo "app manager: the tile shows no progress" >&2; exit 1; }
[ "$(log_count "$brimle_log" "Application download finished: ")" -eq "${done_before:-0}" ] || { echo "app manager: the download ended before its picture" >&2; exit 1; }
grab_over_pid="$brimle_pid" grab_window app-manager-download "$manager" 300 || exit 1
wait_log 60 "$brimle_log" "Application download finished: " "$done_before" || { echo "app manager: the download did not finish" >&2; exit 1; }
grep -F "Application download finished: " "$brimle_log" | tail -1 | grep -qF "finished: 20 pending 0" || { echo "app manager: not the tool's download" >&2; exit 1; }
[ -s "$program_dir/PlanTool.zip" ] || { echo "app manager: the tool is not beside ZqBrimle" >&2; exit 1; }

# ---- Closing sends the change list; the panel shows the list the room-list server serves now.
close_prompts || exit 1
at "$manager" 761 20
window_gone 10 "$manager" || { echo "app manager: the manager stayed open" >&2; exit 1; }
wait_log 10 "$brimle_log" "Application manager closed: " "$closed_before" || { echo "app manager: the manager did not close" >&2; exit 1; }
grep -F "Application manager closed: " "$brimle_log" | tail -1 | grep -qF "closed: 5 chosen, 2 changes" || { echo "app manager: not one removal and one addition" >&2; exit 1; }
wait_log 20 "$brimle_log" "VIP list: " "$tiles_before" || { echo "app manager: the panel did not fetch the VIP list again" >&2; exit 1; }
grep -F "VIP list: " "$brimle_log" | tail -1 | grep -qF "VIP list: 5 tiles, plans 1,2,31,21,20" || { echo "app manager: the server's list is not the new choice" >&2; exit 1; }
settled "$(area_of "$room" 0 60 250 250)" || exit 1
grab_over_pid="$brimle_pid" grab_window plan-centre-after "$room" 500 || exit 1

# ---- The plan-manager page from the bottom bar's plan button.
room_height=$(window_area "$room" | cut -d, -f4)
at "$room" 396 $((room_height - 23))
page=$(wait_window 15 "^计划管理\$" "$brimle_pid") || { echo "app manager: no plan-manager page" >&2; exit 1; }
wait_log 15 "$plan_log" "zqpeer: plan page requested:" "$page_before" || { echo "app manager: the page server got no request" >&2; exit 1; }
grep -F "zqpeer: plan page requested:" "$plan_log" | tail -1 | grep -qF "signature matches" || { echo "app manager: the page's signature does not match" >&2; exit 1; }
# The verdict's green box, once the page is drawn.
wait_for 15 eval '[ "$(colour_share "$(window_area "$page")" "#2e9e4f")" -gt 500 ]' || { echo "app manager: the page shows no matching signature" >&2; exit 1; }
settled "$(window_area "$page")" || exit 1
grab_over_pid="$brimle_pid" grab_window plan-manager "$page" 300 || exit 1
# The exit button at the title bar's right end.
at "$page" $(($(window_area "$page" | cut -d, -f3) - 18)) 19
window_gone 10 "$page" || { echo "app manager: the plan-manager page stayed open" >&2; exit 1; }
kill "$brimle_pid" 2>/dev/null || true
wait "$brimle_pid" 2>/dev/null || true
