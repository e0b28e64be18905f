# Shared by the real-window tests: a private X server and helpers to find,
# inspect and close the game's window. Source it; it cleans up on exit.

# ctest's code for a skipped test.
SKIP=77

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit $SKIP; }
  done
}

# The server picks a free display itself and tells its number. -noreset:
# otherwise the server resets when the readiness probe disconnects, and a
# client that connects during the reset can be turned away.
start_xvfb() {
  need Xvfb xdotool xprop
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 200); do
    if [[ -s "$WORK/display" ]]; then
      export DISPLAY=":$(head -n 1 "$WORK/display")"
      xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  echo "cannot start Xvfb" >&2
  exit 1
}

cleanup() {
  [[ -n "${GAME_PID:-}" ]] && kill "$GAME_PID" 2>/dev/null
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null
  [[ -n "${WORK:-}" ]] && rm -rf "$WORK"
  return 0
}
WORK=$(mktemp -d)
trap cleanup EXIT

# Starts the game (path in $1) from an unrelated folder; output in $WORK/game.log.
start_game() {
  # The kept game of this run only.
  (cd "$WORK" && XDG_STATE_HOME="$WORK/state" exec "$1" >"$WORK/game.log" 2>&1) &
  GAME_PID=$!
}

# Waits (up to $2 seconds) for a visible window titled Brelo Chess; prints its id.
wait_for_window() {
  local id
  for _ in $(seq $(( ${1:-20} * 10 ))); do
    id=$(xdotool search --onlyvisible --name '^Brelo Chess$' 2>/dev/null | head -n 1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits for the game to end and sets GAME_EXIT to its exit code. (Not in a
# subshell: only this shell can collect its child.)
wait_for_exit() {
  GAME_EXIT=0
  for _ in $(seq $(( ${1:-20} * 10 ))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait "$GAME_PID" || GAME_EXIT=$?
      GAME_PID=
      return 0
    fi
    sleep 0.1
  done
  return 1
}

fail() {
  echo "FAIL: $*" >&2
  if [[ -f "$WORK/game.log" ]]; then
    echo "--- game output:" >&2
    # A sanitizer report ends in a long legend; its first lines say what went wrong.
    if grep -q "ERROR: " "$WORK/game.log"; then grep -m 1 -A 30 "ERROR: " "$WORK/game.log" >&2
    else tail -n 20 "$WORK/game.log" >&2; fi
  fi
  exit 1
}
