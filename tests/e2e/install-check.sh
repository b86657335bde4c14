#!/usr/bin/env bash
# Checks what a desktop finds in an installed prefix: the program, its launcher entry, icon and
# AppStream description, all valid and naming one another; then starts the installed program on
# a virtual display and checks that its window carries the icon and the class the launcher
# entry names.
# Usage: install-check.sh BUILD_DIR         installs the build (complete) into a fresh prefix
#        install-check.sh --prefix PREFIX   checks a prefix already filled, such as the usr/
#                                           folder of an unpacked lorvan package
set -euo pipefail
usage="usage: install-check.sh BUILD_DIR | --prefix PREFIX"
build='' prefix=''
if [ "${1:-}" = --prefix ]; then
  prefix=$(cd "${2:?"$usage"}" && pwd)
else
  build=${1:?"$usage"}
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lorvan-install.XXXXXX")
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

installed=()
if [ -n "$build" ]; then
  prefix=$scratch/prefix
  cmake --install "$build" --prefix "$prefix" >/dev/null
  # The whole build also installs the server, which has a package of its own.
  installed+=("$prefix/bin/lorvan-server")
fi

app_id=org.lorvan.Lorvan
desktop=$prefix/share/applications/$app_id.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
for file in "$prefix/bin/lorvan" "$desktop" "$icon" "$metainfo" "${installed[@]}"; do
  [ -e "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
[ -x "$prefix/bin/lorvan" ] || fail "bin/lorvan is not executable"

desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(desktop_key Exec)" = lorvan ] || fail "the launcher does not start bin/lorvan"
[ "$(desktop_key Icon)" = "$app_id" ] || fail "the launcher names another icon than $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
  || fail "the AppStream description does not name the launcher"
grep -q '<svg' "$icon" || fail "the icon is not an SVG image"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refused the launcher"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || {
    appstreamcli validate --no-net "$metainfo" >&2
    fail "appstreamcli refused the AppStream description"
  }
fi

# The launcher's command on a virtual display, found in the prefix as a desktop finds it on its
# PATH: wait for the window, then read its properties.
if ! command -v Xvfb >/dev/null || ! command -v xprop >/dev/null; then
  echo "SKIP: the window check needs Xvfb and xprop"
  exit 0
fi
LORVAN_COMMAND=$(desktop_key Exec)
export PATH="$prefix/bin:$PATH" LORVAN_COMMAND LORVAN_SCRATCH="$scratch"
"$(dirname "$0")/../../scripts/with-xvfb.sh" bash -c '
  set -euo pipefail
  QT_QPA_PLATFORM=xcb $LORVAN_COMMAND >"$LORVAN_SCRATCH/program.log" 2>&1 &
  program=$!
  trap "kill $program 2>/dev/null || true" EXIT
  # The program makes and drops helper windows while it starts, and a query about a window that
  # is gone by the time the X server reads it fails (BadWindow, BadDrawable). So only the children
  # of the root are listed (with no window manager, every top-level window is one), a failed
  # query counts as "not yet", and the window found is then asked about by its own id.
  top_level_window() {
    # The top-level window titled Lorvan, of class Lorvan (its 1x1 client leader has the title too).
    { xwininfo -root -children 2>/dev/null || true; } \
      | sed -n "s/^ *\(0x[0-9a-f]*\) \"Lorvan\": (\"[^\"]*\" \"Lorvan\").*/\1/p" | head -n 1
  }
  window=
  for _ in $(seq 300); do
    window=$(top_level_window) || window=
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || { cat "$LORVAN_SCRATCH/program.log" >&2; exit 3; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window titled Lorvan of class Lorvan appeared" >&2; exit 4; }
  # The icon is set once the first frame is on screen.
  for _ in $(seq 100); do
    xprop -id "$window" _NET_WM_PID WM_CLASS _NET_WM_ICON >"$LORVAN_SCRATCH/window.txt" 2>&1 || true
    grep -q "^_NET_WM_ICON(CARDINAL) =" "$LORVAN_SCRATCH/window.txt" && break
    sleep 0.1
  done
  echo "$program" >"$LORVAN_SCRATCH/program.pid"
' || fail "the installed program did not show its window (status $?): $(cat "$scratch/program.log" 2>/dev/null)"

grep -q "^_NET_WM_PID(CARDINAL) = $(cat "$scratch/program.pid")\$" "$scratch/window.txt" \
  || fail "the window found is not the installed program's: $(grep _NET_WM_PID "$scratch/window.txt")"
grep -q '^WM_CLASS(STRING) = .*"Lorvan"$' "$scratch/window.txt" \
  || fail "the window class is not Lorvan: $(grep WM_CLASS "$scratch/window.txt")"
grep -q '^_NET_WM_ICON(CARDINAL) =' "$scratch/window.txt" || fail "the window has no icon"
echo "installed into $([ -n "$build" ] && echo "a fresh prefix" || echo "$prefix"); launcher, icon, AppStream description and window icon check out"
