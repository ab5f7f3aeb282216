#!/usr/bin/env bash
# Sets up and builds everything, starts the dev server (the API on 127.0.0.1) and the app against
# it with the simulated scale. Without a display the app runs offscreen.
#   --fresh-data   start the dev server on an empty data folder (default: keep build/devserver-data)
# Every other argument goes to the app (for example --sim-weight 62.5, --screen 480); an --api of
# your own runs the app against that server instead of starting the dev server, its pictures
# uploaded and its weather asked there too unless --cloud-upload or --weather-api say otherwise.
set -euo pipefail
# Only what this script starts; test.sh builds the tests and benchmarks.
QUENVAR_BUILD_TARGETS="quenvar quenvar-devserver"
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

FRESH=0
APP_ARGS=()
OWN_API=0
OWN_SCALE=0
OWN_CAMERA=0
# The app and the dev server share the chat service's folder, so that what is written to "admin"
# reaches the dev server's feedback and its keeper's answers reach the app.
CHAT_SERVICE="${QUENVAR_CHAT_SERVICE:-$BUILD_DIR/chat-service}"
NEXT_IS_CHAT=0
OWN_AUTO_WEIGH=0
API=""
NEXT_IS_API=0
OWN_UPLOAD=0
OWN_WEATHER=0
OWN_WEATHER_KEY=0
for arg in "$@"; do
  if [ "$NEXT_IS_CHAT" -eq 1 ]; then
    NEXT_IS_CHAT=0; CHAT_SERVICE="$arg"; continue
  fi
  if [ "$NEXT_IS_API" -eq 1 ]; then
    NEXT_IS_API=0; API="$arg"; APP_ARGS+=("$arg"); continue
  fi
  case "$arg" in
    --fresh-data) FRESH=1 ;;
    --api) OWN_API=1; NEXT_IS_API=1; APP_ARGS+=("$arg") ;;
    --api=*) OWN_API=1; API="${arg#--api=}"; APP_ARGS+=("$arg") ;;
    --cloud-upload|--cloud-upload=*) OWN_UPLOAD=1; APP_ARGS+=("$arg") ;;
    --weather-api|--weather-api=*) OWN_WEATHER=1; APP_ARGS+=("$arg") ;;
    --weather-key|--weather-key=*) OWN_WEATHER_KEY=1; APP_ARGS+=("$arg") ;;
    --simulated-scale|--simulated-scale=*) OWN_SCALE=1; APP_ARGS+=("$arg") ;;
    --sim-camera|--sim-camera=*) OWN_CAMERA=1; APP_ARGS+=("$arg") ;;
    --chat-service) NEXT_IS_CHAT=1 ;;
    --chat-service=*) CHAT_SERVICE="${arg#--chat-service=}" ;;
    --sim-auto-weigh|--sim-auto-weigh=*) OWN_AUTO_WEIGH=1; APP_ARGS+=("$arg") ;;
    *) APP_ARGS+=("$arg") ;;
  esac
done
mkdir -p "$CHAT_SERVICE"
# QQ's stand-ins share QQ's key: the app's grants QQ access tokens with it, the dev server checks
# the token the app sends beside an open id. Made with fresh random bytes on first use.
QQ_KEY="${QUENVAR_QQ_KEY_FILE:-$BUILD_DIR/qq.key}"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
  echo "No display: the app runs offscreen."
fi

# A step made on the control file while no app ran is taken at the start, once.
CONTROL="${QUENVAR_SIM_CONTROL:-$BUILD_DIR/sim-scale.control}"
EXTRA=(--sim-control "$CONTROL")
[ "$OWN_SCALE" -eq 1 ] || EXTRA+=(--simulated-scale KM86S)
[ "$OWN_CAMERA" -eq 1 ] || EXTRA+=(--sim-camera rear)
EXTRA+=(--chat-service "$CHAT_SERVICE" --qq-key-file "$QQ_KEY")

# The simulated scale weighs by itself only for a new data folder's first account; on kept data
# every run would add a weighing for whoever is shown.
NEW_DATA=0
if [ "$OWN_API" -eq 0 ]; then
  DATA="${QUENVAR_DEVSERVER_DATA:-$BUILD_DIR/devserver-data}"
  [ "$FRESH" -eq 1 ] && rm -rf "$DATA"
  [ -e "$DATA" ] || NEW_DATA=1
  PORT_FILE="$(mktemp)"
  "$BUILD_DIR/devserver/quenvar-devserver" --data "$DATA" --port "${QUENVAR_DEVSERVER_PORT:-0}" \
    --chat-service "$CHAT_SERVICE" --qq-key-file "$QQ_KEY" > "$PORT_FILE" &
  SERVER_PID=$!
  trap 'kill "$SERVER_PID" 2>/dev/null || true; rm -f "$PORT_FILE" "$BUILD_DIR/devserver.port"' EXIT
  for _ in $(seq 1 100); do
    [ -s "$PORT_FILE" ] && break
    kill -0 "$SERVER_PID" 2>/dev/null || { echo "The dev server did not start." >&2; exit 1; }
    sleep 0.1
  done
  PORT="$(head -n 1 "$PORT_FILE")"
  [ -n "$PORT" ] || { echo "The dev server did not report its port." >&2; exit 1; }
  echo "$PORT" > "$BUILD_DIR/devserver.port"  # for scripts/register.sh
  API="http://127.0.0.1:$PORT/api/"
  EXTRA+=(--api "$API")
  echo "Dev server on http://127.0.0.1:$PORT/ (data in $DATA); SMS codes appear in this log."
fi
# The server's own address (scheme, host and port): the dev server takes picture uploads at its
# /upload and answers the weather at /telematics/v3/weather, which the app adds to its address.
SERVER_ROOT=""
if [[ "$API" =~ ^([A-Za-z][A-Za-z0-9+.-]*://[^/?#]+) ]]; then
  SERVER_ROOT="${BASH_REMATCH[1]}"
fi
if [ -n "$SERVER_ROOT" ]; then
  [ "$OWN_UPLOAD" -eq 1 ] || EXTRA+=(--cloud-upload "$SERVER_ROOT/upload")
  [ "$OWN_WEATHER" -eq 1 ] || EXTRA+=(--weather-api "$SERVER_ROOT/")
fi
# The weather service wants a key of 32 hexadecimal digits; the dev server takes any such key, so
# each run makes one of its own.
if [ "$OWN_WEATHER_KEY" -eq 0 ] && { [ "$OWN_WEATHER" -eq 1 ] || [ -n "$SERVER_ROOT" ]; }; then
  EXTRA+=(--weather-key "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')")
fi
if [ "$OWN_AUTO_WEIGH" -eq 0 ] && [ "$NEW_DATA" -eq 0 ]; then
  EXTRA+=(--sim-auto-weigh=-1)
  if [ "$OWN_API" -eq 1 ]; then
    echo "The simulated scale weighs only when stepped on."
  else
    echo "The data folder is kept: the simulated scale weighs only when stepped on."
  fi
fi
echo "Step on the simulated scale with: scripts/step-on.sh KG [OHMS]"

"$BUILD_DIR/src/quenvar" "${EXTRA[@]}" "${APP_ARGS[@]}"
