#!/usr/bin/env bash
# Makes an account on the running dev server, with the app's own sign-up request:
#   scripts/register.sh PHONE PASSWORD [NAME]
# (the server is found at http://127.0.0.1:$QUENVAR_DEVSERVER_PORT, or through the port file
# app.sh leaves in build/devserver.port).
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 PHONE PASSWORD [NAME]" >&2
  exit 2
fi
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PORT="${QUENVAR_DEVSERVER_PORT:-$(cat "$ROOT/build/devserver.port" 2>/dev/null || true)}"
[ -n "$PORT" ] || { echo "$0: no dev server is running (start scripts/app.sh first)" >&2; exit 1; }
REPLY="$(curl -sS -X POST "http://127.0.0.1:$PORT/api/v5/users/sign_up.json" \
  --data-urlencode "login=$1" --data-urlencode "password=$2" --data-urlencode "account_name=${3:-$1}" \
  --data-urlencode "gender=1" --data-urlencode "height=170" --data-urlencode "birthday=1990-01-01" \
  --data-urlencode "waistline=80" --data-urlencode "hip=90" --data-urlencode "avatar_have_flag=0" \
  --data-urlencode "app_id=Quenvar_Bodyfat")"
# The reply holds the new session key; only the outcome is shown.
if [[ "$REPLY" == *'"code":20000'* ]]; then
  echo "Registered $1: sign in with it in the app."
else
  echo "$REPLY" >&2
  exit 1
fi
