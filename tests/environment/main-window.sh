# shellcheck shell=bash
# Showing and closing Quorvane's main window in the test display as a user would, for the scripts
# that run the program itself (needs lib.sh). Waits: 30 s for the window, 10 s to activate it,
# 30 s for the program to end after Alt+F4, 70 s in all.

main_window=

# The main window counts as shown once the window manager has framed it and lists it: before
# that, a key goes nowhere.
main_window_managed() {
  main_window=$(xdotool search --onlyvisible --name '^Form6$' 2>/dev/null | head -n1)
  [ -n "$main_window" ] &&
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qiE "[#,] $(printf '0x%x' "$main_window")(,|$)"
}

# show_main_window: waits for the main window and activates it, as a user's click would, so that
# it shows as active and Alt+F4 goes to it; sets main_window to its X window id.
show_main_window() {
  if ! wait_until 30 main_window_managed; then
    echo "The main window did not appear within 30 s." >&2
    return 1
  fi
  # xdotool complains when no window was active before; it activates this one all the same.
  timeout --foreground 10 xdotool windowactivate --sync "$main_window" 2>/dev/null || true
}

# close_main_window PID START_TIME: closes the main window with Alt+F4, which the window manager
# turns into a close request, and waits for the program PID to end.
close_main_window() {
  xdotool key --clearmodifiers alt+F4
  if ! wait_until 30 not_running "$1" "$2"; then
    echo "The program did not end within 30 s after Alt+F4 closed its window." >&2
    return 1
  fi
}
