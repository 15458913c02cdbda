# The About box reached as a user reaches it: the main menu button at the
# bottom left, its last entry "关于Zq" chosen with the keyboard; the box
# grabbed and closed with its own close button.
win=$(xdotool search --onlyvisible --name '^Zq彩票管家$' | head -1)
if [ -z "$win" ]; then echo "12-about: no main window" >&2; exit 1; fi
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --sync $((X + 23)) $((Y + 594)) click 1
sleep 0.5
xdotool key Up Return
about=""
for _ in $(seq 1 30); do
  about=$(xdotool search --onlyvisible --name '^关于Zq$' | head -1)
  [ -n "$about" ] && break
  sleep 0.2
done
if [ -z "$about" ]; then echo "12-about: the About box did not open" >&2; exit 1; fi
grab_screen about-box 800
# Its close button sits in the top right corner of the 461x402 box.
eval "$(xdotool getwindowgeometry --shell "$about")"
xdotool mousemove --sync $((X + 439)) $((Y + 21)) click 1
for _ in $(seq 1 20); do
  xdotool search --onlyvisible --name '^关于Zq$' >/dev/null || break
  sleep 0.2
done
if xdotool search --onlyvisible --name '^关于Zq$' >/dev/null; then
  echo "12-about: the About box did not close" >&2
  exit 1
fi
