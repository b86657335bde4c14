#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a bounded time.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]   (default: 60 seconds, every target)
# New inputs that widen coverage go to build-fuzz/fuzz-work/<target>; a crash leaves its input
# in build-fuzz/fuzz-crashes/. To keep one as a regression case, copy it into the target's
# corpus folder under tests/fuzz/: the regular test run then tries it on every build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
seconds=${1:-60}
shift || true
build="$root/build-fuzz"
CXX=clang++ CC=clang cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLORVAN_FUZZ=ON >/dev/null

declare -A corpus=(
  [fuzz_json]="$root/tests/fuzz/corpus"
  [fuzz_response_text]="$root/tests/fuzz/corpus-response-text"
  [fuzz_url_rule]="$root/tests/fuzz/corpus-url-rule"
  [fuzz_path_segment]="$root/tests/fuzz/corpus-path-segment"
  [fuzz_json_bookmarks]="$root/tests/fuzz/corpus-json-bookmarks"
  [fuzz_table_import]="$root/tests/fuzz/corpus-table-import"
)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(fuzz_json fuzz_response_text fuzz_url_rule fuzz_path_segment fuzz_json_bookmarks fuzz_table_import); fi
cmake --build "$build" -j"${LORVAN_JOBS:-2}" --target "${targets[@]}"

mkdir -p "$build/fuzz-crashes"
status=0
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work"
  dictionary=()
  case "$target" in fuzz_json|fuzz_json_bookmarks) dictionary=(-dict="$root/tests/fuzz/json.dict") ;; esac
  echo "== $target: ${seconds}s"
  if ! "$build/tests/fuzz/$target" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -artifact_prefix="$build/fuzz-crashes/$target-" -print_final_stats=1 "$work" "${corpus[$target]}"; then
    echo "== $target found a failure; its input is in $build/fuzz-crashes/" >&2
    status=1
  fi
done
exit $status
