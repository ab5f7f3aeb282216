#!/usr/bin/env bash
# Sets up and builds everything, then starts the app. Arguments go to the app
# (for example --simulated-scale, --api http://127.0.0.1:8080/api/).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
exec "$BUILD_DIR/src/quenvar" "$@"
