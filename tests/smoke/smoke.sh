#!/usr/bin/env bash
# Plays the real game in a real window: clicks through the main menu, level selection, level 1
# (its score counting down on the HUD, paused and resumed, then won with a fling) and back, and
# keeps a screenshot of each screen in OUT_DIR. Run it on a display of its own:
# with-xvfb.sh smoke.sh GAME_BINARY OUT_DIR.
#
# Every step waits for what the game says it has done (its console: "scene: NAME" once a scene
# takes touches, "playGame: ..." for play, pause and win), never for a fixed time, so a slow or
# busy machine only makes it slower.
#
# With --focus (smoke.sh --focus GAME_BINARY OUT_DIR) it makes only the first press, on the main
# menu's play button, and makes it while the game is held busy (stopped) just after its window
# has taken the focus back: the game reads the focus and the press together, and the press must
# still open level selection.
set -euo pipefail
focus=0
if [ "${1:-}" = "--focus" ]; then
  focus=1
  shift
fi
game="$1"
out="$2"
[ -n "${DISPLAY:-}" ] || { echo "smoke: no display (run it through with-xvfb.sh)"; exit 1; }
mkdir -p "$out"
rm -f "$out"/*.png
docs="$(mktemp -d)"
logs="$out/game.log"
wait_s="${SMOKE_WAIT:-90}"  # the longest any one step may take

cleanup() {
  if [ -n "${gamepid:-}" ] && kill -0 "$gamepid" 2>/dev/null; then
    kill -CONT "$gamepid" 2>/dev/null || true  # a held game ends only once it goes on
    kill "$gamepid" 2>/dev/null || true
    wait "$gamepid" 2>/dev/null || true
  fi
  rm -rf "$docs"
}
trap cleanup EXIT

fail() {
  echo "smoke: $1"
  cat "$logs"
  exit 1
}
alive() { kill -0 "$gamepid" 2>/dev/null || fail "the game ended early"; }
said() { grep -cxF -- "$1" "$logs" || true; }
# Waits until the game has said LINE for the Nth time since it started.
until_said() {
  local line="$1" n="$2" deadline=$((SECONDS + wait_s))
  until [ "$(said "$line")" -ge "$n" ]; do
    alive
    [ "$SECONDS" -lt "$deadline" ] || fail "the game did not say \"$line\" (time $n) within $wait_s s"
    sleep 0.1
  done
}
# Makes an action, then waits until the game has said LINE for the Nth time.
after() {
  local line="$1" n="$2"
  shift 2
  "$@"
  until_said "$line" "$n"
}
# As after, but the action is made again every EVERY seconds until then: for an action that does
# nothing when it comes too early.
again_until() {
  local line="$1" n="$2" every="$3" deadline=$((SECONDS + wait_s)) next
  shift 3
  until [ "$(said "$line")" -ge "$n" ]; do
    alive
    [ "$SECONDS" -lt "$deadline" ] || fail "the game did not say \"$line\" (time $n) within $wait_s s"
    "$@"
    next=$((SECONDS + every))
    while [ "$SECONDS" -lt "$next" ] && [ "$(said "$line")" -lt "$n" ]; do
      alive
      sleep 0.1
    done
  done
}

# The log is emptied here, before the game starts: the game's own redirection empties it only once
# its process runs, and until then the waits below would read the previous run's log and press
# on a game that takes no touches yet.
: >"$logs"
# SDL says in the log which window events, presses and keys it passed on to the game (all but
# the pointer's moves): a failure shows whether a press reached the game at all.
SDL_EVENT_LOGGING=1 SDL_AUDIODRIVER=dummy "$game" --window 480x720 --documents "$docs" >"$logs" 2>&1 &
gamepid=$!
until_said "scene: mainMenu" 1
win=""
deadline=$((SECONDS + wait_s))
until win="$(xdotool search --name '^Tumbix$' 2>/dev/null | head -n 1)" && [ -n "$win" ]; do
  alive
  [ "$SECONDS" -lt "$deadline" ] || fail "the game window did not appear"
  sleep 0.1
done
# Xvfb offers GL no direct rendering: the game draws in software without ever making a GL
# context, whose driver would stay loaded, with its memory and threads, for the whole session.
if grep -qiE 'libGLX_mesa|_dri\.so|gallium|llvmpipe' "/proc/$gamepid/maps"; then
  fail "the game loaded a GL driver on a display without direct rendering"
fi

# Content coordinates (320 x 480) to window pixels: the window is 1.5 times the content.
px() { awk "BEGIN{print int($1 * 1.5)}"; }
click() {
  xdotool mousemove --window "$win" "$(px "$1")" "$(px "$2")" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}
key() { xdotool key --window "$win" "$1"; }
# Press on the first point, move through the others, let go on the last.
drag() {
  local pts=("$@") i
  xdotool mousemove --window "$win" "$(px "${pts[0]}")" "$(px "${pts[1]}")" mousedown 1
  for ((i = 2; i < ${#pts[@]}; i += 2)); do
    sleep 0.1
    xdotool mousemove --window "$win" "$(px "${pts[i]}")" "$(px "${pts[i + 1]}")"
  done
  sleep 0.1
  xdotool mouseup 1
}
shot() {
  alive
  import -window "$win" "$out/$1.png"
  [ -s "$out/$1.png" ] || fail "no screenshot $1"
}
# The HUD's score plate (100 x 30 at (215, 14) in content units) of a screenshot, and its digits
# alone, cut to their own width and brought to one size: the same digits merely stretched to
# another width (a text drawn from a stale picture) give the same shape.
plate() {
  shot "$1"
  convert "$out/$1.png" -crop 150x45+322+21 +repage "$out/$1-plate.png"
  convert "$out/$1-plate.png" -colorspace Gray -threshold 75% -negate -trim +repage -resize '80x30!' \
    -threshold 50% "$out/$1-digits.png"
}

# A press made while the game is busy, right after the focus came back to its window from the
# root window: the game reads the focus change and the press in one go.
click_busy_after_focus() {
  local root
  root="$(xwininfo -root | awk '/Window id:/ {print $4}')"
  kill -STOP "$gamepid"
  xdotool windowfocus --sync "$root"
  xdotool windowfocus --sync "$win"
  click "$@"
  kill -CONT "$gamepid"
}
if [ "$focus" = 1 ]; then
  after "scene: levelSelect" 1 click_busy_after_focus 160 283
  echo "smoke: the press made with the focus opened level selection"
  exit 0
fi

shot 1-main-menu
after "scene: levelSelect" 1 click 160 283             # play
shot 2-level-select
after "scene: lvlStats (pop-up)" 1 click 65 65         # level 1
shot 3-level-stats
after "scene: playGame" 1 click 160 417                # its play button, then the loading card
shot 4-level-1-intro
until_said "playGame: level 1 in play" 1              # the intro camera has come to the cat
# The score counts down in every frame of play: soon the plate shows other digits (of their 2400
# pixels, new digits differ in several hundred, stretched ones in under a hundred).
plate 5-level-1
deadline=$((SECONDS + wait_s))
changed=0
until [ "${changed%%.*}" -gt 250 ] 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the score plate shows the same digits all along ($changed of 2400 pixels differ)"
  sleep 0.5
  plate 5-level-1-later
  changed=$(compare -metric AE "$out/5-level-1-digits.png" "$out/5-level-1-later-digits.png" null: 2>&1 || true)
done
after "playGame: paused" 1 key Escape                  # the back key pauses the level
shot 6-paused
after "playGame: resumed" 1 key Escape                 # and again resumes it
# Fling the cat into the bush: press on it, pull back up and to the left, let go. The cat may
# still be settling on its ledge after the resume; a drag before it rests aims nothing and moves
# nothing, so it is made again until the level is won.
again_until "playGame: level 1 won, its win screen ready" 1 8 drag 193.3 280 186 252 178.5 222
shot 7-level-cleared
after "scene: levelSelect" 2 click 232 367             # the win screen's level-select button
shot 8-back-to-level-select
kill "$gamepid"
wait "$gamepid" 2>/dev/null || true
gamepid=""
# The win is in the progress database.
wins=$(sqlite3 "$docs/tumbix.db" "SELECT total_win FROM level WHERE level_nbr = 1")
[ "$wins" = 1 ] || fail "level 1 shows $wins wins, not 1"
echo "smoke: screenshots in $out"
