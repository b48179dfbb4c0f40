#!/usr/bin/env bash
# Runs a command with a display of its own: starts Xvfb on a display number it picks itself
# (-displayfd, so tests that run at the same time never meet on one display), waits until the
# display answers, runs the command with DISPLAY set, and stops Xvfb afterwards, whatever
# happened. Ends with the command's status, or 1 when no display could be had.
#   with-xvfb.sh [--screen WxHxD] [--wait SECONDS] COMMAND [ARGS...]
set -uo pipefail

screen=480x720x24
wait_s=60
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen="$2"; shift 2 ;;
    --wait) wait_s="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "with-xvfb: no command given" >&2; exit 1; }

work="$(mktemp -d)"
xvfb="" cmd=""
stop() {
  if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
  fi
}
cleanup() {
  stop "$cmd"
  stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

# Xvfb writes the display number it chose, and a newline, to the given descriptor.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!

deadline=$((SECONDS + wait_s))
display=""
while [ -z "$display" ]; do
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "with-xvfb: Xvfb ended before it had a display:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  n="$(head -n 1 "$work/display" 2>/dev/null)"
  if [ "$(wc -l <"$work/display")" -ge 1 ] && [[ "$n" =~ ^[0-9]+$ ]]; then
    display=":$n"
  elif [ "$SECONDS" -ge "$deadline" ]; then
    echo "with-xvfb: Xvfb chose no display in ${wait_s} s" >&2
    exit 1
  else
    sleep 0.1
  fi
done

# The display exists; wait until it answers.
until xdpyinfo -display "$display" >/dev/null 2>&1; do
  if ! kill -0 "$xvfb" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "with-xvfb: the display $display does not answer" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done

# In the background, so that a stop asked for meanwhile ends it and the display at once.
DISPLAY="$display" "$@" &
cmd=$!
wait "$cmd"
status=$?
cmd=""
exit "$status"
