#!/usr/bin/env bash
# playthrough.sh CASE QUORREL QUORREL_PAD SHOT_CHECK IMG_DIR ARTEFACTS -- the game played as a player would
#
# Under Xvfb with a window manager, xdotool holds player 1's keys and every
# stage is checked on a screenshot (shot_check) where the screen's colours
# are fixed: the intro's white and title picture, the selected items in red
# and the others in grey, the labels and damage bars, the countdown, the
# result text over its shadow. Every screenshot that passed a check is kept
# as a PNG in ARTEFACTS, numbered in order, with the game's log and output;
# a screenshot that failed its check is kept as *-FAILED.png.
#
# Cases:
#   one_player_match_then_two_players_without_joypad   the real program: intro, a
#       match against the computer, the return to the mode menu; then two players
#       with no joypad: player 2's choice cannot be made, player 1 backs out; Esc
#   two_player_match_on_virtual_joypad   the game with player 2 on a virtual
#       joypad (quorrel_pad): player 2's choice and cancel, the battle with the pad
#       pulled out and plugged back in, player 2's win, the mode menu again; Esc
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xenv.sh"

case_name=$1
QUORREL=$2
PAD_GAME=$3
CHECK=$4
IMG=$5
ART=$6
need import convert

rm -rf "$ART"
mkdir -p "$ART" "$E2E_TMP/game" "$E2E_TMP/check"
ln -s "$IMG" "$E2E_TMP/game/img"
cd "$E2E_TMP/game"

TITLE="Quorrel Action ver 1"
SHOT=$E2E_TMP/shot.ppm
SHOTS=0

# The colours the screens use.
RED=255,0,0
DARK=100,0,0
GREY=100,100,100
WHITE=255,255,255
BLACK=0,0,0
BLUE=0,0,255

# Keeps the game's log and output with the screenshots, whatever the outcome.
keep_logs() {
  cp -f "$E2E_TMP/game/AppLog.txt" "$ART/AppLog.txt" 2>/dev/null
  cp -f "$E2E_TMP/game/game.out" "$ART/game.out" 2>/dev/null
  cp -f "$E2E_TMP/game/game.err" "$ART/game.err" 2>/dev/null
}
trap 'keep_logs; e2e_cleanup' EXIT

# start_game PROGRAM SCREEN_SIZE
start_game() {
  "$1" >game.out 2>game.err &
  GAME=$!
  E2E_PIDS+=("$GAME")
  WIN=$(find_window "$TITLE" 15) || fail "no window titled \"$TITLE\": $(cat game.err)"
  local end=$((SECONDS + 15))
  until [ "$(window_geometry "$WIN")" = "$2+0+0" ]; do
    ((SECONDS < end)) || fail "the window is $(window_geometry "$WIN"), not the whole screen"
    sleep 0.05
  done
  xdotool windowactivate --sync "$WIN" 2>/dev/null
}

game_alive() {
  running "$GAME" || fail "the game ended unasked (status $(wait "$GAME"; echo $?)): $(tail -n 5 game.out game.err)"
}

# Saves the last screenshot as the next numbered PNG.
keep_shot() {
  SHOTS=$((SHOTS + 1))
  convert "$SHOT" "$ART/$(printf %02d "$SHOTS")_$1.png"
}

# Takes a screenshot and checks it; the name of the expectation it meets is
# in SEEN, the checker's report in check.out. Status 1 when it meets none, 2
# when no screenshot could be taken.
shoot() {
  SEEN=
  import -window root -depth 8 "$SHOT" 2>"$E2E_TMP/check.out" || return 2
  (cd "$E2E_TMP/check" && "$CHECK" "$SHOT" "$@") >"$E2E_TMP/check.out" 2>&1 &&
    SEEN=$(head -n 1 "$E2E_TMP/check.out")
  [ -n "$SEEN" ]
}

# see LIMIT @NAME ITEM... [@NAME ITEM...]: waits up to LIMIT seconds for the
# screen to meet one of the expectations and keeps that screenshot.
see() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until shoot "$@"; do
    game_alive
    if ((SECONDS >= end)); then
      keep_shot "${1#@}-FAILED"
      fail "the screen did not show ${1#@} within $limit s: $(cat "$E2E_TMP/check.out")"
    fi
    sleep 0.05
  done
  keep_shot "$SEEN"
  echo "seen: $SEEN"
}

# Holds KEY until the screen meets the expectations, then lets it go.
hold_until() {
  local key=$1
  shift
  xdotool keydown "$key"
  see "$@"
  xdotool keyup "$key"
}

# Holds KEY while the screen still meets the expectation (a confirm: the
# choice gives way to its animation), for at most LIMIT seconds.
hold_while() {
  local key=$1 limit=$2
  shift 2
  local end=$((SECONDS + limit))
  xdotool keydown "$key"
  local status
  while shoot "$@"; status=$?; ((status != 1)); do
    game_alive
    if ((SECONDS >= end)); then
      xdotool keyup "$key"
      keep_shot "after-$key-FAILED"
      fail "$key held for $limit s: the screen still shows ${1#@}"
    fi
    sleep 0.02
  done
  xdotool keyup "$key"
  echo "$key held until the screen left ${1#@}"
}

# Waits for a line of the game's output (quorrel_pad's reports).
wait_line() {
  wait_until "$2" grep -qF -- "$1" game.out || fail "no \"$1\" from the game within $2 s: $(cat game.out)"
  grep -F -- "FAIL" game.out && fail "the game reports failures"
  echo "game: $1"
}

quit_with_esc() {
  xdotool keydown Escape
  sleep 0.2
  xdotool keyup Escape
  wait_exit "$GAME" 10 || fail "the game still runs 10 s after Esc"
  [ "$WAIT_STATUS" = 0 ] || fail "the game's exit status after Esc is $WAIT_STATUS: $(tail -n 5 game.out game.err)"
  echo "Esc ended the game with status 0"
}

# ---- what the screens show ----

INTRO=(box 0 0 640 480 $WHITE image 160 120 "$IMG/zorp.jpg" only 0 0 640 400)
TITLE_BLOCK=(text 120 120 32 $DARK "Quorrelアクション" text 100 100 32 $RED "Quorrelアクション"
             text 460 150 32 $DARK "ver 1" text 440 130 32 $RED "ver 1")
ESC_HINT=(text 8 463 16 $DARK "[ESC]キーで終了" text 5 460 16 $RED "[ESC]キーで終了")
MODE_1P=(@mode-1p "${TITLE_BLOCK[@]}" "${ESC_HINT[@]}" text 280 350 20 $RED "1P対戦" text 280 380 20 $GREY "2P対戦")
MODE_2P=(@mode-2p "${TITLE_BLOCK[@]}" "${ESC_HINT[@]}" text 280 350 20 $GREY "1P対戦" text 280 380 20 $RED "2P対戦")

# choice NAME HEADER SHADOW_OFFSET CHOSEN: a character choice with its header
# over its shadow and the chosen name in red, the other in grey.
choice() {
  local pib=$GREY tmb=$RED
  [ "$4" = Pibbon ] && pib=$RED tmb=$GREY
  CHOICE=(@"$1" "${TITLE_BLOCK[@]}" "${ESC_HINT[@]}"
          text $((210 + $3)) $((320 + $3)) 18 $DARK "$2" text 210 320 18 $RED "$2"
          text 270 350 18 $pib "Pibbon" text 275 380 18 $tmb "Tembrel")
}

# preview PICTURE1 PICTURE2 LABEL2 LABEL2_X: the still picture before the
# battle (fighters standing at their start, labels, both bars at gauge 1.0)
# with each text of the countdown, or none.
preview() {
  local still=(box 0 0 640 480 $BLACK
               timage 100 200 "$IMG/$1" timage 440 200 "$IMG/$2"
               text 140 185 16 $RED "[1]" text "$4" 185 16 $BLUE "$3"
               box 5 424 15 460 255,17,17 box 625 424 635 460 17,17,255)
  PREVIEW=(@countdown-3 "${still[@]}" text 320 240 20 $WHITE 3
           @countdown-2 "${still[@]}" text 320 240 16 $WHITE 2
           @countdown-1 "${still[@]}" text 320 240 16 $WHITE 1
           @countdown-go "${still[@]}" text 315 240 16 $WHITE "GO!"
           @preview "${still[@]}")
}

# result NAME TEXT X: the result text in red over its shadow, 5 pixels right
# and down, on black.
result() {
  RESULT=(@"$1" box 0 0 640 480 $BLACK text $(($3 + 5)) 205 60 $DARK "$2" text "$3" 200 60 $RED "$2")
}

# From the preview through the battle to the result: every screenshot must be
# one of them, in this order; at least one text of the countdown and one
# battle frame must be caught. BATTLE holds the battle's expectation (the
# damage bars); PAD_NOTE, when set, is a command that names battle shots.
watch_match() {
  see 20 "${PREVIEW[@]}"
  local countdowns=0 battles=0 end=$((SECONDS + 40)) name
  [ "$SEEN" != preview ] && countdowns=1
  while :; do
    game_alive
    ((SECONDS < end)) || fail "no result within 40 s"
    shoot "${PREVIEW[@]}" "${RESULT[@]}" "${BATTLE[@]}"
    case $? in
      1)
        keep_shot "match-FAILED"
        fail "a screenshot of the match shows neither preview, battle nor result: $(cat "$E2E_TMP/check.out")"
        ;;
      2) continue ;;
    esac
    name=$SEEN
    case "$SEEN" in
      countdown-*|preview)
        ((battles == 0)) || fail "the preview came back after the battle had begun"
        [ "$SEEN" != preview ] && countdowns=$((countdowns + 1))
        ;;
      battle)
        battles=$((battles + 1))
        [ -n "${PAD_NOTE:-}" ] && name=$($PAD_NOTE)
        ;;
      *)
        keep_shot "$SEEN"
        break
        ;;
    esac
    keep_shot "$name"
    sleep 0.1
  done
  ((countdowns > 0)) || fail "no text of the countdown was caught on a screenshot"
  ((battles > 0)) || fail "no battle frame was caught on a screenshot"
  echo "match: $countdowns countdown shots, $battles battle shots, then $SEEN"
  cat "$E2E_TMP/check.out"
}

case "$case_name" in
  one_player_match_then_two_players_without_joypad)
    # The picture at its own size, and (below) scaled by 2: the checks are
    # made in the game's pixels either way.
    start_x 640x480 wm
    start_game "$QUORREL" 640x480
    see 30 @intro "${INTRO[@]}"
    # The intro lasts 701 frames, the mode menu's items show from its 50th.
    see 40 "${MODE_1P[@]}"
    hold_until Down 10 "${MODE_2P[@]}"
    hold_until Up 10 "${MODE_1P[@]}"
    hold_while z 10 "${MODE_1P[@]}"

    choice choice-1-pibbon "Player「1」キャラ選択" 3 Pibbon
    see 15 "${CHOICE[@]}"
    choice choice-1-tembrel "Player「1」キャラ選択" 3 Tembrel
    hold_until Down 10 "${CHOICE[@]}"
    hold_while z 10 "${CHOICE[@]}"
    # Against the computer player 1 chooses for it, on the keyboard.
    choice choice-computer-pibbon "Computer キャラ選択" 3 Pibbon
    see 15 "${CHOICE[@]}"
    hold_while z 10 "${CHOICE[@]}"

    preview tmb_000.bmp pib_100.bmp "[COM]" 470
    # Player 1 is left alone and never hits the computer's fighter, whose bar
    # stays at gauge 1.0; player 1's bar may grow from the computer's hits.
    BATTLE=(@battle bar 1 bar 2 1.0)
    result lose "LOSE" 240
    watch_match
    # After 201 result frames: the mode menu again, not the intro.
    see 15 "${MODE_1P[@]}"

    # Two players, no joypad.
    hold_until Down 10 "${MODE_2P[@]}"
    hold_while z 10 "${MODE_2P[@]}"
    # Each choice opens on the character chosen last in it.
    choice choice-1-tembrel "Player「1」キャラ選択" 3 Tembrel
    see 15 "${CHOICE[@]}"
    choice choice-1-pibbon "Player「1」キャラ選択" 3 Pibbon
    hold_until Up 10 "${CHOICE[@]}"
    hold_while z 10 "${CHOICE[@]}"
    choice choice-2-pibbon "Player「2」キャラ選択" 5 Pibbon
    see 15 "${CHOICE[@]}"
    # Player 2 chooses on the joypad alone: player 1's Down and Z do nothing.
    xdotool keydown Down keydown z
    sleep 1
    see 3 "${CHOICE[@]}"
    xdotool keyup z keyup Down
    # Player 1's X goes back; while it is held the release wait presents
    # nothing, so the screen keeps the open choice, however long (the
    # choice of player 1 would otherwise be open again after 50 frames).
    xdotool keydown x
    end=$((SECONDS + 2))
    while ((SECONDS < end)); do
      see 3 "${CHOICE[@]}"
      sleep 0.2
    done
    xdotool keyup x
    choice choice-1-pibbon "Player「1」キャラ選択" 3 Pibbon
    see 15 "${CHOICE[@]}"
    quit_with_esc
    grep -q "input: no joypad connected" AppLog.txt || fail "AppLog.txt does not say that no joypad was found"
    ;;

  two_player_match_on_virtual_joypad)
    start_x 1280x960 wm
    start_game "$PAD_GAME" 1280x960
    wait_line "p2: pad plugged in before start-up" 10
    see 40 "${MODE_1P[@]}"
    hold_until Down 10 "${MODE_2P[@]}"
    hold_while z 10 "${MODE_2P[@]}"
    choice choice-1-pibbon "Player「1」キャラ選択" 3 Pibbon
    see 15 "${CHOICE[@]}"
    hold_while z 10 "${CHOICE[@]}"

    wait_line "p2: choice open on Pibbon" 10
    choice choice-2-pibbon "Player「2」キャラ選択" 5 Pibbon
    see 10 "${CHOICE[@]}"
    touch go.choice
    wait_line "p2: stick down chose Tembrel" 10
    choice choice-2-tembrel "Player「2」キャラ選択" 5 Tembrel
    see 10 "${CHOICE[@]}"
    touch go.tembrel
    wait_line "p2: button 2 cancelled back to player 1's choice" 10
    choice choice-1-pibbon-again "Player「1」キャラ選択" 3 Pibbon
    see 15 "${CHOICE[@]}"
    hold_while z 10 "${CHOICE[@]}"
    wait_line "p2: choice open again on Tembrel" 10
    choice choice-2-tembrel-again "Player「2」キャラ選択" 5 Tembrel
    see 10 "${CHOICE[@]}"
    touch go.again
    wait_line "p2: button 1 confirmed Tembrel" 10

    preview pib_000.bmp tmb_100.bmp "[2]" 480
    # Neither fighter hits the other: both bars stay at gauge 1.0.
    BATTLE=(@battle bar 1 1.0 bar 2 1.0)
    result player-2-win "Player [2] win" 120
    pad_note() {
      if grep -qF "plugged in again" game.out; then echo battle-pad-back
      elif grep -qF "pulled out" game.out; then echo battle-pad-out
      else echo battle; fi
    }
    PAD_NOTE=pad_note
    watch_match
    wait_line "p2: fighter 2 won in battle frame 281" 5
    see 15 "${MODE_2P[@]}"
    quit_with_esc
    grep -F "p2:" game.out
    [ "$(grep -c "input: joypad removed" AppLog.txt)" = 1 ] || fail "AppLog.txt: $(grep input: AppLog.txt)"
    [ "$(grep -c 'input: joypad "' AppLog.txt)" = 2 ] || fail "AppLog.txt: $(grep input: AppLog.txt)"
    grep "input:" AppLog.txt
    ;;

  *)
    fail "no such case: $case_name"
    ;;
esac
exit 0
