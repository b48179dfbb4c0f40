#!/usr/bin/env bash
# Plays the real game in real windows of one shape, WxH, and keeps what they show in OUT_DIR:
#   shapes.sh WxH GAME_BINARY OUT_DIR
#
# Held moments: each of the game's screens (the main menu, level selection, a level's statistics,
# level 1 in play, paused and won) is played in a window of its own display (with-xvfb.sh) up to a
# set tick and held there (--hold); the window, drawn tick by tick as a player sees it, must show
# what the same run draws headless at that tick, and beside the game's screen (at most 3:4 wide
# and 9:16 tall) nothing but the backdrop.
#
# A live window: with every level unlocked, a press where the next page's first button lies (in
# the band of a wide window) opens nothing, and a press on level 1 then opens level 1.
#
# Every step waits for what the game says (its console), never for a fixed time.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
xvfb="$here/../support/with-xvfb.sh"
wait_s="${SMOKE_WAIT:-120}"
band="#16181F"  # the backdrop of the bands

# One held moment, run on a display of its own: shapes.sh --hold WxH GAME FRAMES SCRIPT PNG
if [ "${1:-}" = "--hold" ]; then
  shape="$2" game="$3" frames="$4" script="$5" png="$6"
  docs="$(mktemp -d)"
  trap 'rm -rf "$docs"' EXIT
  log="${png%.png}.log"
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$game" --window "$shape" --documents "$docs" --seed 1 \
    --frames "$frames" --hold --script "$script" >"$log" 2>&1 &
  pid=$!
  deadline=$((SECONDS + wait_s))
  until grep -q "^holding at tick $frames\$" "$log"; do
    kill -0 "$pid" 2>/dev/null || { echo "shapes: the game ended before tick $frames"; cat "$log"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "shapes: tick $frames not reached in $wait_s s"; exit 1; }
    sleep 0.1
  done
  win="$(xdotool search --pid "$pid" --name '^Tumbix$' | head -n 1)"
  import -window "$win" "$png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  exit 0
fi

shape="$1" game="$2" out="$3"
w="${shape%x*}" h="${shape#*x}"
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "shapes $shape: $1"
  exit 1
}

# The game's screen in window pixels, as the display cuts it.
sw=$(awk "BEGIN{v = int($h * 3 / 4 + 0.5); print (v < $w ? v : $w)}")
sh=$(awk "BEGIN{v = int($w * 16 / 9 + 0.5); print (v < $h ? v : $h)}")
sx=$(((w - sw) / 2)) sy=$(((h - sh) / 2))
# Content coordinates (320 x 480, letterboxed and centred) to window pixels.
scale=$(awk "BEGIN{a = $w / 320; b = $h / 480; print (a < b ? a : b)}")
px() { awk "BEGIN{print int(($w - 320 * $scale) / 2 + $1 * $scale)}"; }
py() { awk "BEGIN{print int(($h - 480 * $scale) / 2 + $1 * $scale)}"; }

# Scripts in content coordinates: the main menu's play button, level 1's button, its statistics'
# play button; a fling of level 1's cat into the bush once the intro has come to it; the back key.
cat >"$work/menus" <<'EOF'
40 touch began 0 160 283
42 touch ended 0 160 283
80 touch began 0 65 65
82 touch ended 0 65 65
EOF
cat "$work/menus" - >"$work/win" <<'EOF'
110 touch began 0 160 417
112 touch ended 0 160 417
320 touch began 0 193.3 280
322 touch moved 0 183.3 260
324 touch ended 0 173.3 240
EOF
head -n 6 "$work/win" >"$work/pause"
printf '300 key back down\n302 key back up\n' >>"$work/pause"

moments=(
  "1-main-menu 35 menus"
  "2-level-select 75 menus"
  "3-level-stats 100 menus"
  "4-level-1-in-play 305 win"
  "5-paused 340 pause"
  "6-won 580 win"
)
for m in "${moments[@]}"; do
  read -r name frames script <<<"$m"
  "$xvfb" --screen "${w}x${h}x24" "$0" --hold "$shape" "$game" "$frames" "$work/$script" "$out/$name.png" \
    >"$work/$name.out" 2>&1 &
  pids+=($!)
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen "$game" --headless --window "$shape" \
    --documents "$(mktemp -d -p "$work")" --seed 1 --frames "$frames" --script "$work/$script" \
    --screenshot "$out/$name-reference.png" >"$work/$name-reference.log" 2>&1 &
  pids+=($!)
done

# The live window, meanwhile: every level unlocked, so that a press reaching a level of the next
# page would open it.
docs="$work/live"
mkdir -p "$docs"
cp "$(dirname "$game")/assets/tumbix.db" "$docs/tumbix.db"
chmod u+w "$docs/tumbix.db"
sqlite3 "$docs/tumbix.db" "UPDATE level SET locked = 0"
cat >"$work/live.sh" <<EOF
#!/usr/bin/env bash
set -euo pipefail
log="$out/live.log"
# SDL's own word on the events it passed on (not the pointer's moves) shows in a failure's log.
SDL_EVENT_LOGGING=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$game" --window "$shape" --documents "$docs" >"\$log" 2>&1 &
pid=\$!
trap 'kill \$pid 2>/dev/null || true' EXIT
until_said() {
  local deadline=\$((SECONDS + $wait_s))
  until grep -q "\$1" "\$log"; do
    kill -0 \$pid 2>/dev/null || { echo "the game ended early"; cat "\$log"; exit 1; }
    [ "\$SECONDS" -lt "\$deadline" ] || { echo "the game did not say \$1"; cat "\$log"; exit 1; }
    sleep 0.1
  done
}
click() {
  xdotool mousemove --window "\$win" "\$1" "\$2" mousedown 1
  sleep 0.1
  xdotool mouseup 1
}
until_said "^scene: mainMenu\$"
win=""
until win="\$(xdotool search --pid \$pid --name '^Tumbix\$' | head -n 1)" && [ -n "\$win" ]; do sleep 0.1; done
click $(px 160) $(py 283)
until_said "^scene: levelSelect\$"
# Level 13, first of the next page, 400 to the right of level 1: in the window only when it is wide.
x13=$(px 465)
[ "\$x13" -ge $w ] || click "\$x13" $(py 65)
click $(px 65) $(py 65)
until_said "^lvlStats: level"
EOF
chmod +x "$work/live.sh"
"$xvfb" --screen "${w}x${h}x24" "$work/live.sh" >"$work/live.out" 2>&1 || {
  cat "$work/live.out"
  fail "the live window failed"
}
opened="$(grep "^lvlStats: level" "$out/live.log")"
[ "$opened" = "lvlStats: level 1" ] || fail "the presses opened: $opened"

status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
pids=()
for m in "${moments[@]}"; do
  read -r name frames script <<<"$m"
  [ "$status" -eq 0 ] && [ -s "$out/$name.png" ] && [ -s "$out/$name-reference.png" ] || {
    cat "$work/$name.out" "$work/$name-reference.log" 2>/dev/null || true
    fail "no picture of $name"
  }
  # Pixels that differ by more than rounding between the window and the headless reference.
  differ=$(compare -metric AE -fuzz 3% "$out/$name.png" "$out/$name-reference.png" "$out/$name-diff.png" 2>&1 || true)
  [ "$differ" = 0 ] || fail "$name: the window shows $differ pixels other than the reference (see $out/$name-diff.png)"
  # With the game's screen painted over, one colour is left: the backdrop's.
  colours=$(convert "$out/$name.png" -fill "$band" -draw "rectangle $sx,$sy $((sx + sw - 1)),$((sy + sh - 1))" \
    -unique-colors -format '%k' info:)
  band_seen=$(convert "$out/$name.png" -crop 1x1+0+0 -format '#%[hex:p{0,0}]' info:)
  [ "$colours" = 1 ] && { [ "$sw" -eq "$w" ] && [ "$sh" -eq "$h" ] || [ "${band_seen:0:7}" = "$band" ]; } ||
    fail "$name: the bands beside the screen show more than the backdrop"
done
grep -q "level 1 won" "$out/6-won.log" || fail "level 1 was not won in its window"
echo "shapes $shape: screenshots in $out"
