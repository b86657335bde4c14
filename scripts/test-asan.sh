#!/usr/bin/env bash
# Builds the core and container tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (the "asan" preset) and runs them, under a private keyring like every
# test. Any sanitizer report fails the test it happens in. Extra arguments go to ctest.
# The program and the server that some tests start come from the plain build (build/, or
# $LORVAN_BUILD_DIR), which is brought up to date first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cd "$root"
plain_build=${LORVAN_BUILD_DIR:-$root/build}
LORVAN_BUILD_TARGET=lorvan "$root/scripts/build.sh"
cmake --build "$plain_build" --target lorvan-server
cmake --preset asan -DLORVAN_PEER_BUILD_DIR="$plain_build" >/dev/null
build="$root/build-asan"
# Only what the core tests need: the test executables and what they start.
mapfile -t targets < <(ctest --test-dir "$build" -L core -N | sed -n 's/^ *Test *#[0-9]*: *//p')
cmake --build "$build" -j"${LORVAN_JOBS:-2}" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$root/scripts/with-keyring.sh" ctest --test-dir "$build" -L core --output-on-failure -j2 "$@"
