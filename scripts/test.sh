#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the QML screens offscreen, the
# credential store against a private keyring, HTTP against local servers on 127.0.0.1.
# Then, for a full run (no arguments), the core and container tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer. Arguments go to ctest and skip that part,
# e.g. scripts/test.sh -L reliability
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# What the tests run and install; the benchmarks and the screenshot tool are left to build.sh.
LORVAN_BUILD_TARGET=lorvan_test_programs "$root/scripts/build.sh"
build=${LORVAN_BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
"$root/scripts/with-keyring.sh" ctest --test-dir "$build" --output-on-failure -j2 "$@"
if [ $# -eq 0 ]; then
  "$root/scripts/test-asan.sh"
fi
