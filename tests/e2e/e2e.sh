#!/usr/bin/env bash
# e2e.sh CASE QUORREL LIVE_PROBE -- one end-to-end test of the live kit under Xvfb
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xenv.sh"

case_name=$1
QUORREL=$2
PROBE=$3
cd "$E2E_TMP"

TITLE="Quorrel Action ver 1"

# Starts the game in the scratch folder; its pid is in GAME.
start_game() {
  "$QUORREL" >game.out 2>game.err &
  GAME=$!
  E2E_PIDS+=("$GAME")
}

# Holds a key long enough for a 60 Hz game to see it (xdotool key alone can
# press and release within one frame).
hold_key() {
  xdotool keydown "$1" && sleep 0.2 && xdotool keyup "$1"
}

expect_exit() {
  local pid=$1 want=$2 what=$3
  wait_exit "$pid" 10 || fail "$what: still running after 10 s"
  [ "$WAIT_STATUS" = "$want" ] || fail "$what: exit status $WAIT_STATUS, want $want; stderr: $(cat game.err 2>/dev/null)"
}

viewable() {
  xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

geometry_is() {
  [ "$(window_geometry "$1")" = "$2" ]
}

# Waits for the game's window and for the window manager to make it cover the
# whole screen.
game_window_full_screen() {
  local size=$1
  WIN=$(find_window "$TITLE" 10) || fail "no window titled \"$TITLE\""
  wait_until 10 viewable "$WIN" || fail "the window is not shown: $(xwininfo -id "$WIN"; xwininfo -root -tree)"
  local want="$size+0+0"
  wait_until 10 geometry_is "$WIN" "$want" ||
    fail "the window is $(window_geometry "$WIN"), want $want (the whole screen)"
}

# Runs a probe mode to its end; its output is shown when it fails.
run_probe() {
  local limit=$1
  shift
  "$PROBE" "$@" >probe.out 2>probe.err &
  local pid=$!
  E2E_PIDS+=("$pid")
  wait_exit "$pid" "$limit"
  local status=$WAIT_STATUS
  cat probe.out
  [ "$status" = 0 ] || fail "live_probe $*: status $status; stderr: $(cat probe.err)"
}

# Draws the test picture full screen on a screen of this size and compares
# a screenshot of the whole screen with it.
picture_test() {
  local size=$1
  need import
  start_x "$size" wm
  "$PROBE" draw >probe.out 2>probe.err &
  local pid=$!
  E2E_PIDS+=("$pid")
  wait_until 10 grep -qx drawn probe.out || fail "the probe did not draw: $(cat probe.out probe.err)"
  local win
  win=$(find_window "live probe $pid" 10) || fail "no probe window"
  wait_until 10 geometry_is "$win" "$size+0+0" ||
    fail "the probe's window is $(window_geometry "$win"), not the whole screen"
  # The window manager may still be settling the window: compare until the
  # picture is right, for a few seconds.
  local end=$((SECONDS + 8)) ok=
  while ((SECONDS < end)); do
    import -window root -depth 8 shot.ppm 2>/dev/null &&
      "$PROBE" compare shot.ppm >compare.out 2>&1 && { ok=1; break; }
    sleep 0.2
  done
  cat probe.out compare.out
  [ -n "$ok" ] || fail "the screen does not show the picture"
  grep -q "with image" compare.out || echo "NOTE: the image part of the picture was not checked (it did not load)"
  hold_key Escape
  expect_exit "$pid" 0 "probe after Esc"
}

case "$case_name" in
  quorrel_title_and_full_screen)
    start_x 1024x768 wm
    start_game
    game_window_full_screen 1024x768
    xprop -id "$WIN" WM_NAME | grep -qF "= \"$TITLE\"" || fail "WM_NAME is $(xprop -id "$WIN" WM_NAME)"
    xprop -id "$WIN" _NET_WM_NAME | grep -qF "= \"$TITLE\"" || fail "_NET_WM_NAME is $(xprop -id "$WIN" _NET_WM_NAME)"
    xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "the window is not full screen"
    echo "window $WIN \"$TITLE\" covers the 1024x768 screen"
    ;;
  quorrel_esc_exits_0)
    start_x 800x600 wm
    start_game
    game_window_full_screen 800x600
    xdotool windowactivate --sync "$WIN" 2>/dev/null
    hold_key Escape
    expect_exit "$GAME" 0 "the game after Esc"
    echo "Esc ended the game with status 0"
    ;;
  quorrel_window_close_exits_0)
    need wmctrl
    start_x 800x600 wm
    start_game
    game_window_full_screen 800x600
    # As the window manager's close does: a WM_DELETE_WINDOW to the window.
    wmctrl -F -c "$TITLE" || fail "wmctrl could not close the window"
    expect_exit "$GAME" 0 "the game after its window was closed"
    echo "closing the window ended the game with status 0"
    ;;
  quorrel_no_display_exits_255)
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$QUORREL" >game.out 2>game.err &
    GAME=$!
    E2E_PIDS+=("$GAME")
    expect_exit "$GAME" 255 "the game without a display"
    grep -qi "display" game.err || fail "stderr does not say why: $(cat game.err)"
    grep -qi "display" AppLog.txt || fail "AppLog.txt does not say why: $(cat AppLog.txt)"
    echo "without a display: status 255, and on stderr:"
    cat game.err
    ;;
  picture_1280x960_scale_2) picture_test 1280x960 ;;
  picture_1024x768_scale_1_centred) picture_test 1024x768 ;;
  picture_1920x1080_scale_2_centred) picture_test 1920x1080 ;;
  present_paced_at_60hz)
    start_x 800x600
    run_probe 30 pace
    ;;
  joypad_stick_hat_buttons_hotplug)
    start_x 800x600
    run_probe 30 joypad
    ;;
  keyboard_scan_codes_and_pad_bits)
    # No window manager: it would keep some keys for itself.
    start_x 800x600
    run_probe 50 keys
    ;;
  inactive_window_holds_process_message)
    start_x 800x600 wm
    run_probe 40 focus
    ;;
  closed_window_stays_closed_and_kit_restarts)
    need wmctrl
    start_x 800x600 wm
    run_probe 30 reinit
    ;;
  *)
    fail "no such case: $case_name"
    ;;
esac
exit 0
