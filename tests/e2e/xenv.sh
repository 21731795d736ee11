# xenv.sh -- a private X server (and, when asked, a window manager) for one test
#
# Sourced by the end-to-end tests. start_x WIDTHxHEIGHT [wm] starts Xvfb on a
# display number of its own choosing and exports DISPLAY; with "wm" openbox
# runs too. Everything started here is ended, by its pid, when the test's
# shell exits, and the test's scratch folder is removed.

set -u

E2E_PIDS=()
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/quorrel-e2e.XXXXXX")
# Sanitizer builds: SDL and X keep a few allocations until exit on purpose.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$E2E_TMP/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# Ends what this test started, newest first: asked to stop, then, after two
# seconds, killed.
e2e_cleanup() {
  local i pid end
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${E2E_PIDS[i]}
    kill "$pid" 2>/dev/null || continue
    end=$((SECONDS + 2))
    while running "$pid" && ((SECONDS < end)); do sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 124' TERM INT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash tools/setup.sh test installs it)"
  done
}

# Polls a command until it succeeds, for at most $1 seconds.
wait_until() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

start_x() {
  local size=$1 wm=${2:-}
  need Xvfb xdotool xwininfo xprop
  local fdfile=$E2E_TMP/display
  # -displayfd: Xvfb takes the first free display number and writes it once
  # it accepts clients. Only the abstract socket (-nolisten unix), whose
  # claim is atomic, so that servers of tests running side by side cannot
  # take over each other's socket file. -noreset: without it the server
  # starts over whenever its last client leaves, and refuses whoever
  # connects meanwhile.
  Xvfb -displayfd 9 -screen 0 "${size}x24" -nolisten tcp -nolisten unix -noreset 9>"$fdfile" 2>"$E2E_TMP/xvfb.log" &
  E2E_PIDS+=($!)
  wait_until 10 test -s "$fdfile" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=:$(tr -dc 0-9 <"$fdfile")
  wait_until 10 xprop -root -len 0 || fail "Xvfb on $DISPLAY does not answer"
  if [ "$wm" = wm ]; then
    need openbox
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
      fail "openbox did not start on $DISPLAY: $(cat "$E2E_TMP/openbox.log"; running "${E2E_PIDS[0]}" || echo "Xvfb ended:"; cat "$E2E_TMP/xvfb.log")"
  fi
}

# Prints the id of the one window with exactly this title, waiting up to $2 s.
find_window() {
  local title=$1 id end=$((SECONDS + ${2:-10}))
  while :; do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

# "WxH+X+Y" of a window, from xwininfo's absolute position and size.
window_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
    /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF}
    END {print w "x" h "+" x "+" y}'
}

# True while process $1 runs (an ended child that is not yet reaped is a
# zombie, which kill -0 would still find).
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}

# Waits up to $2 s for child $1 to end; its status is then in WAIT_STATUS.
wait_exit() {
  local pid=$1 end=$((SECONDS + $2))
  while running "$pid"; do
    if ((SECONDS >= end)); then
      WAIT_STATUS=timeout
      return 1
    fi
    sleep 0.05
  done
  wait "$pid"
  WAIT_STATUS=$?
}
