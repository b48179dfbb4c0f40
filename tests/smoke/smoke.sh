#!/usr/bin/env bash
# Plays the real game in a real window under Xvfb: clicks through the main menu, level
# selection, level 1 and back, and keeps a screenshot of each screen in OUT_DIR.
#   smoke.sh GAME_BINARY OUT_DIR
set -euo pipefail
game="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/*.png
docs="$(mktemp -d)"
display=":$(( 90 + RANDOM % 400 ))"
logs="$out/game.log"

Xvfb "$display" -screen 0 480x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${gamepid:-}" ] && kill "$gamepid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$docs"
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done 2>/dev/null || sleep 1

SDL_AUDIODRIVER=dummy "$game" --window 480x720 --documents "$docs" >"$logs" 2>&1 &
gamepid=$!
win=""
for _ in $(seq 100); do
  win="$(xdotool search --name '^Tumbix$' 2>/dev/null | head -n 1 || true)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "smoke: the game window did not appear"; cat "$logs"; exit 1; }

# Content coordinates (320 x 480) to window pixels: the window is 1.5 times the content.
px() { awk "BEGIN{print int($1 * 1.5)}"; }
click() {
  local x y
  x=$(awk "BEGIN{print int($1 * 1.5)}")
  y=$(awk "BEGIN{print int($2 * 1.5)}")
  xdotool mousemove --window "$win" "$x" "$y" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}
shot() {
  import -window "$win" "$out/$1.png"
  [ -s "$out/$1.png" ] || { echo "smoke: no screenshot $1"; exit 1; }
}
alive() {
  kill -0 "$gamepid" 2>/dev/null || { echo "smoke: the game ended early"; cat "$logs"; exit 1; }
}
key() { xdotool key --window "$win" "$1"; }

sleep 2; alive; shot 1-main-menu
click 160 283; sleep 2; alive; shot 2-level-select      # play
click 65 65; sleep 1; alive; shot 3-level-stats          # level 1
click 160 417; sleep 4; alive; shot 4-level-1-intro      # its play button, the loading card, the intro
sleep 8; alive; shot 5-level-1                         # the intro camera has come to the cat
key Escape; sleep 1; alive; shot 6-paused                # the back key pauses the level
key Escape; sleep 1; alive                               # and again resumes it
# Fling the cat into the bush: press on it, pull back up and to the left, let go.
drag() {
  local pts=("$@") i
  xdotool mousemove --window "$win" $(px "${pts[0]}") $(px "${pts[1]}") mousedown 1
  for ((i = 2; i < ${#pts[@]}; i += 2)); do
    sleep 0.1
    xdotool mousemove --window "$win" $(px "${pts[i]}") $(px "${pts[i + 1]}")
  done
  sleep 0.1
  xdotool mouseup 1
}
drag 193.3 280 186 252 178.5 222; sleep 7; alive; shot 7-level-cleared
click 232 367; sleep 4; alive; shot 8-back-to-level-select  # the win screen's level-select button
kill "$gamepid"
wait "$gamepid" 2>/dev/null || true
gamepid=""
# The win is in the progress database.
if command -v sqlite3 >/dev/null; then
  wins=$(sqlite3 "$docs/tumbix.db" "SELECT total_win FROM level WHERE level_nbr = 1")
  [ "$wins" = 1 ] || { echo "smoke: level 1 shows $wins wins, not 1"; exit 1; }
fi
echo "smoke: screenshots in $out"
