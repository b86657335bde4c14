#!/usr/bin/env bash
# Installs what is missing, builds, starts a local lorvan-server on 127.0.0.1 with its own data
# file, then starts Lorvan. The server stops when the Lorvan window closes.
#
#   scripts/run.sh              a local server on http://127.0.0.1:8080 ($LORVAN_PORT to change)
#   scripts/run.sh --demo N     also fill the account "demo" (password "demo") with N entries
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
demo_entries=
if [ "${1:-}" = "--demo" ]; then
  demo_entries=${2:?"--demo wants a number of entries, e.g. --demo 10000"}
fi
"$root/scripts/build.sh"
build=${LORVAN_BUILD_DIR:-$root/build}
port=${LORVAN_PORT:-8080}
data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/lorvan-server
mkdir -p "$data_dir"
server_args=(--db "$data_dir/lorvan.db" --listen "127.0.0.1:$port")
if [ -n "$demo_entries" ]; then
  server_args+=(--demo-user demo --demo-password demo --demo-entries "$demo_entries")
fi
"$build/server/lorvan-server" "${server_args[@]}" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
echo "Lorvan: type http://127.0.0.1:$port as the Url. A new user presses \"Register\" first, then \"Login\"."
[ -n "$demo_entries" ] && echo "Lorvan: the account \"demo\" (password \"demo\") holds $demo_entries entries."
"$build/src/app/lorvan"
