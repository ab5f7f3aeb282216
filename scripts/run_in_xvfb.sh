#!/usr/bin/env bash
# Runs a command on an X server of its own: a new Xvfb on a display number it picks itself (so
# runs side by side never meet), reachable only with a cookie of its own, and gone when the
# command ends. The suites' "@x11" test entries run through it.
#   run_in_xvfb.sh <command> [arguments...]
set -uo pipefail

work="$(mktemp -d "${TMPDIR:-/tmp}/quenvar-x11.XXXXXX")"
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

export XAUTHORITY="$work/authority"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
# The server takes every cookie of the file, whatever display it names; the client's entry is
# added once the number is known.
touch "$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# -terminate: should this script be killed outright, the server ends with its last client.
Xvfb -displayfd 3 -screen 0 640x1200x24 -nolisten tcp -auth "$XAUTHORITY" -terminate \
  3>"$work/display" 2>"$work/server.log" &
server=$!

number=""
for _ in $(seq 1 300); do
  if grep -q . "$work/display" 2>/dev/null && [ "$(tail -c 1 "$work/display" | od -An -c | tr -d ' ')" = '\n' ]; then
    number="$(head -n 1 "$work/display")"
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    break
  fi
  sleep 0.05
done
if [ -z "$number" ]; then
  echo "run_in_xvfb: Xvfb did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
export DISPLAY=":$number"
"$@"
