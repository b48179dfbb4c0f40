#!/usr/bin/env bash
# Plays level 1 in a real window under Xvfb and looks at the HUD's score plate twice, a second
# apart, once play has started: the score counts down, so the two pictures of the plate must
# differ (and both show a score). What the window shows over time, not a last frame.
#   hud_score.sh GAME_BINARY OUT_DIR
set -euo pipefail
game="$1"
out="$2"
mkdir -p "$out"
rm -f "$out"/score-*.png
docs="$(mktemp -d)"
displayfile="$(mktemp)"
logs="$out/score-game.log"

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 480x720x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${gamepid:-}" ] && kill "$gamepid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$docs" "$displayfile"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "hud_score: Xvfb did not start"; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$displayfile")"

SDL_AUDIODRIVER=dummy "$game" --window 480x720 --documents "$docs" >"$logs" 2>&1 &
gamepid=$!
win=""
for _ in $(seq 100); do
  win="$(xdotool search --onlyvisible --name '^Tumbix$' 2>/dev/null | head -n 1 || true)"
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "hud_score: the game window did not appear"; cat "$logs"; exit 1; }

# Content coordinates (320 x 480) to window pixels: the window is 1.5 times the content.
click() {
  xdotool mousemove --window "$win" "$(awk "BEGIN{print int($1 * 1.5)}")" "$(awk "BEGIN{print int($2 * 1.5)}")" \
    mousedown 1
  sleep 0.1
  xdotool mouseup 1
}
alive() {
  kill -0 "$gamepid" 2>/dev/null || { echo "hud_score: the game ended early"; cat "$logs"; exit 1; }
}
# The score plate: 100 x 30 at (215, 14) in content units.
plate() {
  import -window "$win" "$out/$1-window.png"
  convert "$out/$1-window.png" -crop 150x45+322+21 +repage "$out/$1.png"
}
# Pixels of the plate bright enough to be the score's white digits.
digits() { convert "$1" -colorspace Gray -threshold 75% -format '%[fx:int(mean*w*h)]' info:; }
# The digits alone, cut to their own width and brought to one size: a picture of the same
# digits merely stretched to another width (a text drawn from a stale picture) looks the same.
shape() { convert "$1" -colorspace Gray -threshold 75% -negate -trim +repage -resize '80x30!' -threshold 50% "$2"; }

sleep 2; alive
click 160 283; sleep 2; alive    # play
click 65 65; sleep 1; alive      # level 1
click 160 417; sleep 12; alive   # its play button, the loading card, the whole intro
plate score-1
sleep 1; alive
plate score-2

for p in score-1 score-2; do
  n=$(digits "$out/$p.png")
  [ "$n" -gt 40 ] || { echo "hud_score: no score shows on the plate in $p ($n bright pixels)"; exit 1; }
done
shape "$out/score-1.png" "$out/score-1-digits.png"
shape "$out/score-2.png" "$out/score-2-digits.png"
changed=$(compare -metric AE "$out/score-1-digits.png" "$out/score-2-digits.png" null: 2>&1 || true)
# Of the 2400 pixels, new digits differ in several hundred; stretched ones in under a hundred.
[ "${changed%%.*}" -gt 250 ] 2>/dev/null ||
  { echo "hud_score: the score plate shows the same digits after a second of play ($changed of 2400 pixels differ)"; exit 1; }
echo "hud_score: the score plate changed ($changed of 2400 pixels of its digits); pictures in $out"
