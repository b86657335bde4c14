#!/usr/bin/env bash
# Installs what is missing, builds the two programs (and nothing else) into build-package/
# (or $LORVAN_PACKAGE_BUILD_DIR), and makes the Debian packages with CPack: stripped binaries,
# dependencies from dpkg-shlibdeps and scripts/packages.txt, checked by lintian. The packages
# land in the current folder, or in the folder given.
#
#   scripts/package.sh [FOLDER]
#   sudo apt-get install ./lorvan_*.deb ./lorvan-server_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-.}
mkdir -p "$out"
out=$(cd "$out" && pwd)
"$root/scripts/setup.sh"
build=${LORVAN_PACKAGE_BUILD_DIR:-$root/build-package}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target lorvan lorvan-server lorvan_package_files
rm -rf "$build/packages"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages" >"$build/cpack.log" 2>&1 \
  || { cat "$build/cpack.log" >&2; exit 1; }
# Debian's own checker, where it is installed: an error stops here; warnings are shown.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$build"/packages/*.deb
fi
for deb in "$build"/packages/*.deb; do
  cp "$deb" "$out/"
  echo "made $out/${deb##*/}"
done
