#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: a fresh Xvfb (1280x800, 24 bits) that picks
# a free display number itself (-displayfd), so that tests run side by side never race for one
# number, as two `xvfb-run -a` started at the same moment can (one of them then finds its
# display gone). The server stops when the command ends.
# Usage: scripts/with-xvfb.sh COMMAND [ARGS...]
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lorvan-xvfb.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
server=$!
number=
read -r number <"$scratch/display" || true
if [ -z "$number" ]; then
  echo "Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=":$number"
"$@"
