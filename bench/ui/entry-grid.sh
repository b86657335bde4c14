#!/usr/bin/env bash
# Prints the entry list page figures for 1,000, 10,000 and 100,000 entries (and 200 tags),
# each in a fresh process, rendered under a virtual X display like a desktop.
# Usage: bench/ui/entry-grid.sh [REPEATS]   (LORVAN_BUILD_DIR: the build folder, default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${LORVAN_BUILD_DIR:-$root/build}
cmake --build "$build" --target bench_entry_grid >/dev/null
for count in 1000 10000 100000; do
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/bench/ui/bench_entry_grid" "$count" "${1:-15}" 2>/dev/null | grep '^entries'
done
