#!/usr/bin/env bash
# The game's launch options as a player types them: a bad option (or a bad script) says so in
# one line on stderr and ends with status 2; without --documents, progress goes to the user's data folder, also
# when XDG_DATA_HOME is set but empty.
#   launch.sh GAME_BINARY
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
failed=0

bad() {
  local status=0
  # A run that would never end is cut off after a minute.
  timeout 60 "$game" --headless "$@" >/dev/null 2>"$work/err" || status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" != 2 ] || [ "$lines" != 1 ]; then
    echo "launch: '$*' ended with status $status and $lines lines on stderr:"
    cat "$work/err"
    failed=1
  fi
}
bad --frames 2147483648
bad --frames 4294967306
bad --documents ""
bad --script "$work"
bad --script "$work/none.txt"
bad --bogus
# A script line with words after its event, a script that never ends, and a screenshot that
# could only be written into a folder that is not there are refused at start as bad options.
printf '1 touch began 0 160 273\n60 touch ended 0 160 273 twice\n' >"$work/trailing.txt"
bad --script "$work/trailing.txt"
bad --script /dev/zero
bad --frames 1 --screenshot "$work/missing/shot.png"

# The default documents folder under the home folder.
mkdir -p "$work/home"
XDG_DATA_HOME="" HOME="$work/home" timeout 60 "$game" --headless --frames 1 >/dev/null 2>"$work/err" || {
  echo "launch: the game did not run with an empty XDG_DATA_HOME:"
  cat "$work/err"
  failed=1
}
[ -f "$work/home/.local/share/tumbix/tumbix.db" ] || {
  echo "launch: no progress database under the home folder with an empty XDG_DATA_HOME"
  failed=1
}
exit "$failed"
