#!/usr/bin/env bash
# Renders every screen of Lorvan at window widths 400 and 1024 into PNG files, under a
# virtual X display, with a local lorvan-server holding a demo account so that the signed-in
# screens show data.
# Usage: tools/screenshots/screenshots.sh [OUTPUT_FOLDER]   (default: screenshots/)
# Needs a build (scripts/build.sh); set LORVAN_BUILD_DIR for another build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${LORVAN_BUILD_DIR:-$root/build}
out=$(realpath -m "${1:-$root/screenshots}")
cmake --build "$build" --target lorvan-screenshots lorvan-server >/dev/null

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lorvan-screenshots.XXXXXX")
server_pid=
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
"$build/server/lorvan-server" --db "$scratch/server.sqlite" --listen 127.0.0.1:0 --fast-hash \
  --demo-user demo --demo-password "$password" --demo-entries 12 >"$scratch/server.out" 2>"$scratch/server.err" &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^listening on' "$scratch/server.out" 2>/dev/null && break
  sleep 0.1
done
address=$(sed -n 's/^listening on //p' "$scratch/server.out")
[ -n "$address" ] || { cat "$scratch/server.err" >&2; exit 1; }

mkdir -p "$out"
for width in 400 1024; do
  # Link checks keep their results under the data folder: the scratch one, not the user's.
  XDG_DATA_HOME="$scratch/data" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tools/screenshots/lorvan-screenshots" "http://$address" demo "$password" "$out" "$width"
done
echo "Screenshots are in $out"
