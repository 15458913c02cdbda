# Shell functions the run scripts (scripts/run, scripts/run-brimle) and the
# demo steps (scripts/demo-steps) share. Sourced; they expect $peer (the
# built zqpeer) and $run_dir (where pictures go).
#
# A step waits for the state it needs instead of sleeping a fixed time, and
# checks that it reached the window or state a picture is named after before
# the picture is saved: the functions below fail (status 1, with a line on
# stderr) when what they wait for does not come within their bound.

# Every bound below is the time a quiet machine needs, stretched by
# ZQ_RUN_PATIENCE (default 3): a loaded two-core machine running the test
# build (sanitizers) takes that much longer to open a window or answer. A
# wait ends as soon as what it waits for comes, so only a failure takes the
# whole bound.
demo_patience=${ZQ_RUN_PATIENCE:-3}
# deadline_in SECONDS: the clock value (bash's SECONDS) at which a bound of SECONDS ends.
deadline_in() { echo $((SECONDS + $1 * demo_patience)); }

# wait_for SECONDS COMMAND [ARGS...]: runs COMMAND every 0.1 s until it
# succeeds; fails when SECONDS pass first (counted by the clock, so a slow
# COMMAND on a loaded machine does not stretch the bound).
wait_for() {
  local deadline
  deadline=$(deadline_in "$1")
  shift
  while :; do
    "$@" && return 0
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# window_named TITLE [PID]: the first visible window whose title matches the
# regular expression TITLE (of process PID when given); fails when none.
window_named() {
  local found
  if [ -n "${2:-}" ]; then
    found=$(xdotool search --all --onlyvisible --pid "$2" --name "$1" 2>/dev/null | head -1)
  else
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  fi
  [ -n "$found" ] && echo "$found"
}

# wait_window SECONDS TITLE [PID]: prints the window once it is visible.
wait_window() {
  local seconds=$1 id="" deadline
  deadline=$(deadline_in "$1")
  shift
  while :; do
    id=$(window_named "$@") && { echo "$id"; return 0; }
    [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.1
  done
  echo "no visible window \"$1\" within $((seconds * demo_patience)) s" >&2
  return 1
}

# window_visible WINDOW: the window is mapped and viewable.
# window_gone SECONDS WINDOW: the window is no longer visible (closed or hidden) within SECONDS.
window_visible() { xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$1"; }
window_gone() {
  local seconds=$1 window=$2
  wait_for "$seconds" eval '! window_visible "$window"'
}

# geometry WINDOW: sets X, Y, WIDTH and HEIGHT, which the caller declares
# local (with SCREEN and WINDOW), to the window's place on the screen; fails
# when the window has gone (the command's output is then empty).
geometry() {
  local shell
  shell=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
  eval "$shell"
  [ -n "${HEIGHT:-}" ]
}

# window_area WINDOW: "X,Y,W,H" of the window on the screen.
window_area() {
  local X="" Y="" WIDTH="" HEIGHT="" SCREEN WINDOW
  geometry "$1" || return 1
  echo "$X,$Y,$WIDTH,$HEIGHT"
}

# log_count FILE TEXT: how many lines of FILE hold TEXT (0 when none or no file).
log_count() { grep -cF -- "$2" "$1" 2>/dev/null || true; }

# wait_log SECONDS FILE TEXT [BEFORE]: FILE holds more than BEFORE (default 0)
# lines with TEXT within SECONDS.
wait_log() {
  local seconds=$1 file=$2 text=$3 before=${4:-0}
  wait_for "$seconds" eval '[ "$(log_count "$file" "$text")" -gt "$before" ]' && return 0
  echo "the log $(basename "$file") did not show within $((seconds * demo_patience)) s: $text" >&2
  return 1
}

# colour_share AREA COLOUR: how many pixels of the screen area "X,Y,W,H" have
# the colour "#rrggbb" (0 when none).
colour_share() {
  "$peer" --colours "$1" --top 64 2>/dev/null | awk -v c="$2" '$1 == c { print $2; found = 1 } END { if (!found) print 0 }'
}

# covering WINDOW: the visible windows that lie over WINDOW's area (above it
# in the stacking order, which without a window manager is what the screen
# shows), one a line, leaving out those listed in $grab_over (window ids
# separated by blanks: a menu or picker that a picture shows over its window)
# and the windows of the process $grab_over_pid (ZqBrimle's pop-ups, which
# come and go: its tips, menus and the magic faces' overlay belong to the room
# it shows).
covering() {
  local w
  for w in $("$peer" --covering "$1" 2>/dev/null); do
    [[ " ${grab_over:-} " == *" $w "* ]] && continue
    [ -n "${grab_over_pid:-}" ] && [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$grab_over_pid" ] && continue
    echo "$w"
  done
}

# on_top WINDOW: nothing but the windows of $grab_over lies over WINDOW;
# fails naming what does.
on_top() {
  local over w
  over=$(covering "$1")
  [ -z "$over" ] && return 0
  for w in $over; do
    echo "window $1 is covered by window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" at $(window_area "$w" 2>/dev/null)" >&2
  done
  return 1
}

# at_rest WINDOW: the window stands where it stood at the last call (for
# wait_for, which calls it every 0.1 s; the caller's $area holds the place).
at_rest() {
  local now
  now=$(window_area "$1") || return 1
  [ "$now" = "$area" ] && return 0
  area=$now
  return 1
}

# colours_in AREA: how many distinct colours the screen area "X,Y,W,H" shows
# (a field with text drawn in it shows many more than an empty one).
colours_in() {
  local n
  n=$("$peer" --colours "$1" --top 0 2>/dev/null | sed -n 's/^colours //p')
  echo "${n:-0}"
}

# grab_window NAME WINDOW [DELAY_MS]: once WINDOW is visible, on top (see
# on_top; $grab_over names the windows allowed over it; a win prompt over it
# is closed, and no draw is due while the picture is taken), at rest and its
# area drawn (not blank), saves the screen to $run_dir/NAME.png after
# DELAY_MS (default 300, for the last paint); the window must still be there
# and on top then. Fails otherwise (each wait within 15 s), with no picture.
grab_window() {
  local name=$1 window=$2 delay=${3:-300} area w
  if ! window_visible "$window"; then
    echo "$name: the window $window is not visible; no picture" >&2
    return 1
  fi
  # In the main run a draw's win prompt must not come up over the window
  # while the picture is taken (unless the picture is of the prompt).
  if [ -n "${peer_started_ms:-}" ] && ! prompts | grep -qx -- "$window"; then
    draw_passed $((delay / 1000 + 3)) || return 1
  fi
  # A win prompt can still slide up over the window while the picture is
  # taken: on a loaded machine the client shows a draw's prompt a while after
  # the draw, or the waits above outlast the draw's look-ahead, and the kinds
  # drawn together each bring one, in the same place. Such a picture is
  # dropped, the prompts closed (and one due soon waited for) and the picture
  # taken again, for up to a minute (times the run's patience). Anything
  # else over the window fails at once.
  local retry_until pointer over
  retry_until=$(deadline_in 60)
  # Closing a prompt moves the pointer, which takes a hover the picture is
  # of with it: the pointer goes back to where the step left it.
  pointer=$(pointer_at)
  while :; do
    # Closing prompts can outlast the wait's bound (prompts one after another
    # on a loaded machine), so the window is looked at once more after it.
    if ! wait_for 15 eval 'on_top "$window" 2>/dev/null || { [ -n "$(covering "$window" | grep -Fx "$(prompts)")" ] && close_prompts >/dev/null 2>&1; false; }' &&
      ! on_top "$window"; then
      echo "$name: the window is not the one on top; no picture" >&2
      return 1
    fi
    [ -n "$pointer" ] && pointer_to "${pointer% *}" "${pointer#* }"
    # A window that slides in (a notice, a prompt) is taken where it comes to rest.
    area=""
    if ! wait_for 15 at_rest "$window"; then
      echo "$name: the window did not come to rest; no picture" >&2
      return 1
    fi
    area=$(window_area "$window") || {
      echo "$name: the window $window went before the picture was taken; no picture" >&2
      return 1
    }
    # The picture waits until the window's area is drawn (not blank).
    "$peer" --grab "$run_dir/$name.png" --delay "$delay" --window "$area" --wait $((15000 * demo_patience)) >/dev/null || {
      echo "$name: no picture (the window's area stayed blank or could not be saved)" >&2
      return 1
    }
    # A pop-up the picture is named after (in $grab_shows) closes when a
    # click closes a win prompt over it: that picture is dropped, and the
    # caller (grab_popup) opens the pop-up again.
    for w in ${grab_shows:-}; do
      window_visible "$w" && continue
      rm -f "$run_dir/$name.png"
      echo "$name: the pop-up $w went while the picture was taken; no picture" >&2
      return 3
    done
    if window_visible "$window" && on_top "$window" 2>/dev/null && [ "$(window_area "$window")" = "$area" ]; then
      echo "run: screenshot: $run_dir/$name.png"
      return 0
    fi
    rm -f "$run_dir/$name.png"
    [ "$SECONDS" -lt "$retry_until" ] && window_visible "$window" && [ "$(window_area "$window")" = "$area" ] || break
    over=$(covering "$window")
    # What lay over the window has gone again (a prompt sliding away, a tip):
    # the window stands where it stood, so the picture is simply taken again.
    if [ -z "$over" ]; then
      echo "run: $name: a window over it went while the picture was taken; taken again" >&2
      continue
    fi
    [ -n "$(grep -Fx "$(prompts)" <<<"$over")" ] || break
    echo "run: $name: a win prompt came up over the window while the picture was taken; taken again" >&2
    quiet_for $((delay / 1000 + 3)) >/dev/null 2>&1 || true
  done
  if ! window_visible "$window"; then
    echo "$name: the window went while the picture was taken; no picture" >&2
  elif [ "$(window_area "$window")" != "$area" ]; then
    echo "$name: the window moved from $area to $(window_area "$window") while the picture was taken; no picture" >&2
  else
    on_top "$window"
    echo "$name: the window was covered while the picture was taken; no picture" >&2
  fi
  return 1
}

# grab_popup NAME WINDOW DELAY OPENER [ARGS...]: the picture NAME of WINDOW
# with a pop-up over it (a menu, a list, a preview) that the command OPENER
# opens and prints. Closing a win prompt for the picture is a click outside
# the pop-up, which closes it: such a picture is dropped and the pop-up
# opened again, up to three times. The pop-up is left open, its window in
# $popup.
grab_popup() {
  local name=$1 window=$2 delay=$3 try rc
  shift 3
  for try in 1 2 3; do
    clear_of_prompts "$window" || return 1
    popup=$("$@") || { echo "$name: the pop-up did not open" >&2; return 1; }
    rc=0
    grab_over="$popup ${grab_over:-}" grab_shows="$popup" grab_window "$name" "$window" "$delay" || rc=$?
    [ "$rc" = 3 ] || return "$rc"
    [ "$try" -lt 3 ] && echo "run: $name: the pop-up went while the picture was taken; opened again" >&2
  done
  return 1
}

# clear_of_prompts WINDOW: a window that reaches into the screen's bottom
# right corner, where the win prompts slide up, is moved up or to the left
# until it leaves that corner free, when it fits beside or above it (else it
# stays). Closing a prompt takes a click, which closes a pop-up open over
# the window: a pop-up's picture is taken where no prompt can come over it.
clear_of_prompts() {
  local X= Y= WIDTH= HEIGHT= SCREEN WINDOW screen_w screen_h corner_x corner_y left top moved=$1
  geometry "$moved" || return 1
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  # A prompt is 372 x 231 with its shadow and rests 15 px from the work area's right edge.
  corner_x=$((screen_w - 375))
  corner_y=$((screen_h - 225))
  [ $((X + WIDTH)) -le "$corner_x" ] || [ $((Y + HEIGHT)) -le "$corner_y" ] && return 0
  if [ "$WIDTH" -lt "$corner_x" ]; then
    left=$((corner_x - WIDTH - 1)) top=$Y
  elif [ "$HEIGHT" -lt "$corner_y" ]; then
    left=$X top=$((corner_y - HEIGHT - 1))
  else
    return 0
  fi
  xdotool windowmove "$moved" "$left" "$top"
  wait_for 10 eval '[ "$(window_area "$moved" | cut -d, -f1,2)" = "$left,$top" ]' || {
    echo "the window $moved did not move out of the win prompts' corner" >&2
    return 1
  }
}

# pictures_differ: fails, naming them, when two pictures of $run_dir are
# byte-identical (a step whose input changed nothing on the screen).
pictures_differ() {
  local same
  # Pictures a failing step took of the screen for its report are left out:
  # two failures over the same screen are one fault, already reported.
  same=$(cd "$run_dir" && find . -maxdepth 1 -name '*.png' ! -name '*-failed-*' -printf '%f\n' |
    xargs -r -d '\n' md5sum -- 2>/dev/null | sort | uniq -w32 -D | awk '{ print $2 }')
  [ -z "$same" ] && return 0
  echo "run: byte-identical pictures:" $same >&2
  return 1
}

# ---- Clicks and what they change --------------------------------------------

# pointer_to X Y: the pointer moved to X,Y on the screen, once it is there.
# xdotool's own wait (--sync) waits until the pointer left the place it stood
# on, for up to 15 s: a move to where it already stands (the same close
# button twice, a window's same corner) would wait that long for nothing,
# enough on a loaded machine for the next draw's prompt to come, so such a
# move is left out.
pointer_to() {
  [ "$(pointer_at)" = "$1 $2" ] && return 0
  xdotool mousemove --sync "$1" "$2"
}

# pointer_at: "X Y", where the pointer stands on the screen.
pointer_at() { xdotool getmouselocation 2>/dev/null | sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p'; }

# pointer_in WINDOW DX DY: the pointer at DX,DY from the window's top left
# corner, wherever the window is now.
pointer_in() {
  local X= Y= WIDTH= HEIGHT= SCREEN WINDOW
  geometry "$1" || return 1
  pointer_to $((X + $2)) $((Y + $3))
}

# at WINDOW DX DY [double|right]: a click at DX,DY from the window's top left
# corner, wherever the window is now.
at() {
  pointer_in "$1" "$2" "$3" || return 1
  case "${4:-}" in
    double) xdotool click --repeat 2 --delay 80 1 ;;
    right) xdotool click 3 ;;
    *) xdotool click 1 ;;
  esac
}

# area_of WINDOW DX DY W H: "X,Y,W,H" of a part of the window on the screen.
area_of() {
  local X= Y= WIDTH= HEIGHT= SCREEN WINDOW
  geometry "$1" || return 1
  echo "$((X + $2)),$((Y + $3)),$4,$5"
}

# look AREA: what the screen area shows, as its 24 most frequent colours with
# their pixel counts ("#rrggbb:n" words), the area's size first ("WxH").
look() {
  local w h
  IFS=, read -r _ _ w h <<<"$1"
  printf '%sx%s ' "$w" "$h"
  "$peer" --colours "$1" --top 24 2>/dev/null | awk '$1 ~ /^#/ { printf "%s:%s ", $1, $2 }'
  echo
}

# look_differs A B: the looks A and B differ by more than a ticking clock, a
# blinking cursor or a small moving face makes them differ: more than a
# quarter of a percent of the area's pixels (at least 40) changed colour.
look_differs() {
  [ "$1" = "$2" ] && return 1
  awk -v a="$1" -v b="$2" 'BEGIN {
    n = split(a, x, " "); split(x[1], size, "x"); pixels = size[1] * size[2]
    for (i = 2; i <= n; i++) { split(x[i], p, ":"); count[p[1]] += p[2] }
    n = split(b, y, " ")
    for (i = 2; i <= n; i++) { split(y[i], p, ":"); count[p[1]] -= p[2] }
    moved = 0
    for (c in count) moved += count[c] < 0 ? -count[c] : count[c]
    limit = pixels / 400; if (limit < 40) limit = 40
    exit !(moved / 2 > limit)
  }'
}

# settled AREA [SECONDS]: the area shows what it showed at one of the last
# three looks, 0.3 s apart, but for what a ticking clock, a blinking cursor or
# a moving face changes (see look_differs): it stands still or only flashes
# between two states (an unread row), so the program has caught up with what
# it was asked; within SECONDS (default 10).
settled() {
  local area=$1 deadline a b="" c="" d=""
  deadline=$(deadline_in "${2:-10}")
  a=$(look "$area")
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.3
    d=$c c=$b b=$a
    a=$(look "$area")
    ! look_differs "$a" "$b" || { [ -n "$c" ] && ! look_differs "$a" "$c"; } ||
      { [ -n "$d" ] && ! look_differs "$a" "$d"; } && return 0
  done
  echo "the screen area $area did not settle within $((${2:-10} * demo_patience)) s" >&2
  return 1
}

# changed_settled AREA BEFORE [SECONDS]: the area no longer shows BEFORE
# (a look) and has settled; within SECONDS (default 10) each.
changed_settled() {
  changed "$@" && settled "$1" "${3:-10}"
}

# ---- The demo's draws and their win prompts --------------------------------
# Every 20 s the demo server announces an issue of kind 101 and draws it 8 s
# later ("... announced at MS", "... drawn at MS" in its log, MS since the
# epoch); the client then slides a win prompt up at the screen's bottom right
# for 20 s, where it may cover what a step clicks. A step clears the prompts
# and makes sure no draw comes while it clicks (quiet_for). Needs $peer_log,
# $peer_started_ms and $client_pid (and $second_pid when set).

# next_draw_ms: milliseconds until the next draw (0 or less: due now).
next_draw_ms() {
  local announced drawn last now
  announced=$(log_count "$peer_log" " announced at ")
  drawn=$(log_count "$peer_log" " drawn at ")
  now=$(date +%s%3N)
  if [ "$announced" -eq 0 ]; then echo $((peer_started_ms + 28000 - now)); return; fi
  last=$(sed -n 's/.* announced at \([0-9]*\)$/\1/p' "$peer_log" | tail -1)
  if [ "$drawn" -lt "$announced" ]; then echo $((last + 8000 - now)); else echo $((last + 28000 - now)); fi
}

# windows_of PID: the visible windows of the process, one a line.
windows_of() { xdotool search --all --onlyvisible --pid "$1" --name '.*' 2>/dev/null || true; }

# tell_windows PID: for a step that failed, where the pointer is and the
# visible windows of the process (id, title, area), on standard error.
tell_windows() {
  local w
  echo "  pointer at $(pointer_at); windows of $1:" >&2
  for w in $(windows_of "$1"); do
    echo "  $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" at $(window_area "$w" 2>/dev/null)" >&2
  done
}

# prompts: the visible win prompts of the demo's clients, one a line (the
# only windows of the client of their size, 372 x 231 with the shadow).
prompts() {
  local pid w
  for pid in ${client_pid:-} ${second_pid:-}; do
    for w in $(windows_of "$pid"); do
      [ "$(window_area "$w" 2>/dev/null | cut -d, -f3,4)" = "372,231" ] && echo "$w"
    done
  done
  return 0
}

# close_prompts: closes every visible win prompt by its close button (the
# top right corner) and waits until they are gone. A prompt still sliding
# up may move away from under the click, so the clicks are repeated until
# none is left (within 15 s).
close_prompts() {
  local prompt deadline
  deadline=$(deadline_in 15)
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -z "$(prompts)" ] && return 0
    # Its close button: 22 px from its right, 30 px from its top.
    for prompt in $(prompts); do
      at "$prompt" "$(($(window_area "$prompt" | cut -d, -f3) - 22))" 30 2>/dev/null || true
    done
    wait_for 2 eval '[ -z "$(prompts)" ]' && return 0
  done
  echo "a win prompt did not close" >&2
  return 1
}

# draw_passed SECONDS: no draw comes within SECONDS: when one is due sooner,
# it is waited for, and its prompt too (which is left where it is).
draw_passed() {
  local drawn
  [ "$(next_draw_ms)" -lt $((($1 + 1) * 1000)) ] || return 0
  drawn=$(log_count "$peer_log" " drawn at ")
  wait_log 40 "$peer_log" " drawn at " "$drawn" || return 1
  wait_for 5 eval '[ -n "$(prompts)" ]' || true
}

# quiet_for SECONDS: no win prompt shows now and no draw comes within
# SECONDS: when one is due sooner, its prompt is waited for and closed.
quiet_for() {
  draw_passed "$1" || return 1
  close_prompts
}

# new_window PID BEFORE [SECONDS]: prints a visible window of PID that the
# list BEFORE (window ids, one a line, as windows_of printed them) does not
# hold, leaving win prompts aside; within SECONDS (default 10).
new_window() {
  local pid=$1 before=$2 seconds=${3:-10} w deadline
  deadline=$(deadline_in "$seconds")
  while [ "$SECONDS" -lt "$deadline" ]; do
    for w in $(windows_of "$pid"); do
      grep -qx "$w" <<<"$before" && continue
      [ "$(window_area "$w" 2>/dev/null | cut -d, -f3,4)" = "372,231" ] && continue
      echo "$w"
      return 0
    done
    sleep 0.1
  done
  echo "no new window of process $pid within $((seconds * demo_patience)) s" >&2
  return 1
}

# new_window_near PID BEFORE [SECONDS]: as new_window, but only a window within
# 250 px of the pointer: the pop-up the pointer just opened (a menu, a
# preview). A tip or a playing face that ZqBrimle shows meanwhile comes up
# elsewhere and is passed over.
new_window_near() {
  local pid=$1 before=$2 seconds=${3:-10} w x y px py deadline
  read -r px py < <(pointer_at)
  deadline=$(deadline_in "$seconds")
  while [ "$SECONDS" -lt "$deadline" ]; do
    w=$(new_window "$pid" "$before" 1 2>/dev/null) || continue
    IFS=, read -r x y _ _ < <(window_area "$w")
    if [ $((x - px)) -lt 250 ] && [ $((px - x)) -lt 250 ] && [ $((y - py)) -lt 250 ] && [ $((py - y)) -lt 250 ]; then
      echo "$w"
      return 0
    fi
    before=$(printf '%s\n%s' "$before" "$w")
  done
  echo "no new window of process $pid beside the pointer within $((seconds * demo_patience)) s" >&2
  return 1
}

# paste TEXT: TEXT through the clipboard into the focused field (xdotool
# cannot type Chinese).
paste() {
  printf '%s' "$1" | xclip -selection clipboard
  xdotool key --clearmodifiers ctrl+v
}

# changed AREA BEFORE [SECONDS]: the area no longer shows BEFORE (a look; see look_differs);
# within SECONDS (default 10). For areas where something keeps moving (a
# flashing row) that never settle.
changed() {
  local area=$1 before=$2 seconds=${3:-10}
  wait_for "$seconds" eval 'look_differs "$(look "$area")" "$before"' && return 0
  echo "the screen area $area did not change within $((seconds * demo_patience)) s" >&2
  return 1
}

# ---- Rows of the main window's lists -----------------------------------------

# list_rows WINDOW DX W [keep]: the rows of the main window's list (from 145
# px below its top to 75 px above its bottom) that hold something in the
# column DX..DX+W from its left, as the window-relative y of each row's
# middle, one a line, top first. The pointer first leaves the window to its
# right, so that no row is lit up under it (with "keep" it stays, as during a
# drag).
list_rows() {
  local X= Y= WIDTH= HEIGHT= SCREEN WINDOW
  geometry "$1" || return 1
  if [ "${4:-}" != keep ]; then
    pointer_to $((X + WIDTH + 8)) $((Y + HEIGHT / 2))
    sleep 0.2
  fi
  "$peer" --rows "$((X + $2)),$((Y + 145)),$3,$((HEIGHT - 220))" 2>/dev/null | awk -v top="$Y" '{ print int(($1 + $2) / 2) - top }'
}
# group_rows WINDOW [keep]: the friend page's group rows (their fold arrows,
# 14 px in); friend_rows WINDOW [keep]: its friend rows (their head
# pictures, 26 px in).
group_rows() { list_rows "$1" 14 8 "${2:-}"; }
friend_rows() { list_rows "$1" 26 8 "${2:-}"; }
# row_at N LIST: the Nth (1-based) line of LIST; fails when there is none.
row_at() { local y; y=$(sed -n "${1}p" <<<"$2"); [ -n "$y" ] && echo "$y"; }

# strays: the visible windows of the demo's clients besides their main
# windows and the win prompts, one a line: what a step left open.
strays() {
  local pid w
  for pid in ${client_pid:-} ${second_pid:-}; do
    for w in $(windows_of "$pid"); do
      [ "$w" = "$main_win" ] || [ "$w" = "${second_win:-}" ] && continue
      [ "$(window_area "$w" 2>/dev/null | cut -d, -f3,4)" = "372,231" ] && continue
      echo "$w"
    done
  done
  return 0
}

# ask_close WINDOW [SECONDS]: the window asked to close as a window
# manager's close button asks it (the program closes it its own way), then
# gone within SECONDS (default 5).
ask_close() {
  "$peer" --close "$1" 2>/dev/null || true
  window_gone "${2:-5}" "$1"
}

# close_strays: what a step left open is closed (as a window manager's close
# button closes it; by Escape, as a dialog takes it, when that does not help;
# hidden from the screen as a last resort), so that the next step starts
# from the main windows; fails when there was something to close.
close_strays() {
  local w closed=0
  for w in $(strays); do
    # A window that went by itself in the meantime (a tool tip, a drag's
    # picture) was not left open.
    window_visible "$w" || continue
    closed=1
    echo "run: closing the window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\" a step left open" >&2
    ask_close "$w" 3 && continue
    xdotool windowactivate --sync "$w" key Escape 2>/dev/null || true
    window_gone 3 "$w" || xdotool windowunmap "$w" 2>/dev/null || true
  done
  [ "$closed" = 0 ]
}

# chat_view WINDOW: the area of a chat window above its input, which holds a
# blinking cursor once focused (the whole window never stands still).
chat_view() { area_of "$1" 0 0 "$(window_area "$1" | cut -d, -f3)" 380; }
# chat_head WINDOW: the head of a chat window above its messages (name,
# signature, buttons): it stands still once the window is drawn, where the
# messages may hold a face that keeps moving.
chat_head() { area_of "$1" 0 0 "$(window_area "$1" | cut -d, -f3)" 76; }

# ---- The main window's tabs -------------------------------------------------
# The tab row lies 122 px below the window's top (its 6-pixel shadow included);
# the friends' tab is the first (41 px from the left), the rooms' tab the
# second (111 px), the lottery tab the third (181 px). The page they switch
# lies below the row.

tab_page() { area_of "$1" 10 140 260 300; }

# tab_shown WINDOW DX: the tab at DX is the selected one: its blue underline
# (#1e88e5, 70 px wide, 140 px below the window's top) shows.
tab_shown() { [ "$(colour_share "$(area_of "$1" $(($2 - 35)) 140 70 5)" "#1e88e5")" -gt 50 ]; }

# open_tab WINDOW DX: the tab at DX clicked once the window has been quiet
# (unless it is the selected one already), and checked to be selected with
# its page standing still.
open_tab() {
  local page before
  page=$(tab_page "$1") || return 1
  quiet_for 5 || return 1
  if ! tab_shown "$1" "$2"; then
    before=$(look "$page")
    at "$1" "$2" 122
    changed "$page" "$before" || return 1
    wait_for 10 tab_shown "$1" "$2" || { echo "the tab at $2 is not selected" >&2; return 1; }
  fi
  settled "$page"
}

# back_to_friends_tab WINDOW: the friends' tab clicked (unless it is the
# selected one already) and checked to be selected.
back_to_friends_tab() {
  tab_shown "$1" 41 && return 0
  at "$1" 41 122
  wait_for 10 tab_shown "$1" 41 || { echo "the friends' tab is not selected" >&2; return 1; }
}

# close_window CHAT: a chat window's close button, 23 px from its right and
# 21 px from its top; waits until it is gone.
close_window() { at "$1" $(($(window_area "$1" | cut -d, -f3) - 23)) 21; window_gone 5 "$1"; }

# open_room MAIN PID NAME: on the rooms' tab of main window MAIN (client PID),
# double-clicks the first rows under "我的Zq群" until the room window named
# NAME opens (another room's window is closed again); prints it. On failure
# the friends' tab comes back.
open_room() {
  local main=$1 pid=$2 name=$3 row before other
  open_tab "$main" 111 || { echo "the room page did not show" >&2; return 1; }
  for row in 1 2; do
    quiet_for 8 >&2 || return 1
    before=$(windows_of "$pid")
    at "$main" 110 $((188 + 30 * row)) double
    other=$(new_window "$pid" "$before" 10) || continue
    if [ "$(xdotool getwindowname "$other" 2>/dev/null)" = "$name" ]; then echo "$other"; return 0; fi
    at "$other" $(($(window_area "$other" | cut -d, -f3) - 23)) 17
    window_gone 5 "$other" || { echo "a room window did not close" >&2; return 1; }
  done
  back_to_friends_tab "$main" || true
  echo "no window \"$name\" opened" >&2
  return 1
}

# open_chat MAIN PID NAME: double-clicks the friend rows of main window MAIN
# (client PID) until the chat window named NAME opens; prints it.
open_chat() {
  local main=$1 pid=$2 name=$3 row before opened friends y
  friends=$(friend_rows "$main")
  for row in 1 2 3 4 5 6 7; do
    y=$(row_at "$row" "$friends") || break
    quiet_for 8 >&2 || return 1
    before=$(windows_of "$pid")
    at "$main" 67 "$y" double
    opened=$(new_window "$pid" "$before" 10) || continue
    if [ "$(xdotool getwindowname "$opened")" = "$name" ]; then echo "$opened"; return 0; fi
    # Somebody else's window: closed again.
    close_window "$opened" || return 1
  done
  return 1
}
