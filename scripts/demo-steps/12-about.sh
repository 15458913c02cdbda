# The About box reached as a user reaches it: the main menu button at the
# bottom left, once its menu shows its last entry "关于Zq" chosen with the
# keyboard; the box grabbed and closed with its own close button.
main=$main_win
quiet_for 8 || exit 1
before=$(windows_of "$client_pid")
at "$main" 23 594
menu=$(new_window "$client_pid" "$before" 10) || { echo "12-about: the main menu did not open" >&2; exit 1; }
xdotool key Up Return
about=$(wait_window 10 '^关于Zq$' "$client_pid") || { echo "12-about: the About box did not open" >&2; exit 1; }
window_gone 5 "$menu" || { echo "12-about: the main menu stayed open" >&2; exit 1; }
grab_window about-box "$about" 800 || exit 1
# Its close button sits in the top right corner of the 461x402 box.
at "$about" 439 21
window_gone 5 "$about" || { echo "12-about: the About box did not close" >&2; exit 1; }
