#!/usr/bin/env bash
# Installs what is missing, then configures and builds Lorvan into build/ (or $LORVAN_BUILD_DIR):
# everything, or only the target named by $LORVAN_BUILD_TARGET.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${LORVAN_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" ${LORVAN_BUILD_TARGET:+--target "$LORVAN_BUILD_TARGET"}
