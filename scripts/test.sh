#!/usr/bin/env bash
# Sets up and builds everything, then runs every test (headless). Arguments go to ctest.
#   --sanitize   build in build-sanitize/ with the address and undefined-behaviour sanitizers
#                and run the tests there; use it before calling an issue resolved.
set -euo pipefail
if [ "${1:-}" = "--sanitize" ]; then
  shift
  export QUENVAR_SANITIZE=1
  # Qt and the platform libraries keep allocations to the end of the process on purpose; the
  # leak report would drown the errors that matter. Any error or undefined behaviour fails.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$JOBS" --timeout 300 "$@"
