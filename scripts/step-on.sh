#!/usr/bin/env bash
# Steps on the running app's simulated scale again: scripts/step-on.sh KG [OHMS]
# (the control file is build/sim-scale.control unless QUENVAR_SIM_CONTROL names another).
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 KG [OHMS]   for example: $0 62.5 480" >&2
  exit 2
fi
WEIGHT="$1"
IMPEDANCE="${2:-500}"
[[ "$WEIGHT" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "$0: \"$WEIGHT\" is not a weight in kg" >&2; exit 2; }
[[ "$IMPEDANCE" =~ ^[0-9]+$ ]] || { echo "$0: \"$IMPEDANCE\" is not an impedance in ohms" >&2; exit 2; }
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CONTROL="${QUENVAR_SIM_CONTROL:-$ROOT/build/sim-scale.control}"
# A new stamp makes every step a change, even with the same weight.
printf '%s %s %s\n' "$WEIGHT" "$IMPEDANCE" "$(date +%s%N)" > "$CONTROL.tmp"
mv "$CONTROL.tmp" "$CONTROL"
echo "Stepped on: $WEIGHT kg, $IMPEDANCE ohms"
