#!/usr/bin/env bash
# Makes the Debian packages from a complete build tree with CPack (into a scratch folder; nothing
# is compiled) and checks them as a user's system would meet them: their control fields and
# declared dependencies, their files, the unpacked program through the install check (launcher,
# icon, AppStream description, the window with its icon), the server's user unit through
# systemd-analyze, the unit's command run by hand serving the API, and lintian.
# Usage: check-packages.sh BUILD_DIR
# Environment: LORVAN_PACKAGE_VERSION (e.g. 0.1.0-1), LORVAN_RUNTIME_PACKAGES and
# LORVAN_RECOMMENDED_PACKAGES (the run-time groups of scripts/packages.txt), all given by CTest
# from cmake/Packaging.cmake.
set -euo pipefail
build=$(cd "${1:?"usage: check-packages.sh BUILD_DIR"}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
version=${LORVAN_PACKAGE_VERSION:?"LORVAN_PACKAGE_VERSION is not set"}
read -r -a runtime_packages <<<"${LORVAN_RUNTIME_PACKAGES:?"LORVAN_RUNTIME_PACKAGES is not set"}"
read -r -a recommended_packages <<<"${LORVAN_RECOMMENDED_PACKAGES:?"LORVAN_RECOMMENDED_PACKAGES is not set"}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lorvan-packages.XXXXXX")
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# What goes into the packages, should the test build have left any of it out (after a whole
# build, nothing to do); then the packages, made by CPack in the scratch folder.
cmake --build "$build" --target lorvan lorvan-server lorvan_package_files >/dev/null
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack could not make the packages"; }
arch=$(dpkg --print-architecture)
program_deb=$scratch/out/lorvan_${version}_$arch.deb
server_deb=$scratch/out/lorvan-server_${version}_$arch.deb
for deb in "$program_deb" "$server_deb"; do
  [ -f "$deb" ] || fail "no package ${deb##*/}; made: $(cd "$scratch/out" && echo *.deb)"
done

# Control fields.
while read -r deb field expected; do
  actual=$(dpkg-deb -f "$deb" "$field")
  [ "$actual" = "$expected" ] || fail "${deb##*/}: $field is \"$actual\", not \"$expected\""
done <<EOF
$program_deb Package lorvan
$program_deb Version $version
$program_deb Section web
$program_deb Priority optional
$program_deb Architecture $arch
$server_deb Package lorvan-server
$server_deb Version $version
$server_deb Section net
$server_deb Priority optional
$server_deb Architecture $arch
EOF
for deb in "$program_deb" "$server_deb"; do
  dpkg-deb -f "$deb" Maintainer | grep -q '^[^<]* <[^@>]*@[^>]*>$' || fail "${deb##*/}: no maintainer with an address"
  [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "${deb##*/}: no long description"
done

# Declared dependencies: those of the linked libraries from dpkg-shlibdeps, and for the program
# every package it loads by itself.
dependency_names() { dpkg-deb -f "$1" Depends | sed 's/[,|]/\n/g' | sed 's/^ *//; s/[ (].*//' | sort -u; }
dependency_names "$program_deb" >"$scratch/lorvan.depends"
dependency_names "$server_deb" >"$scratch/lorvan-server.depends"
expect_dependency() { # PACKAGE NAME_PATTERN
  grep -Eqx "$2" "$scratch/$1.depends" || fail "$1 does not depend on $2: $(tr '\n' ' ' <"$scratch/$1.depends")"
}
for pattern in libc6 'libstdc\+\+6' libqt6core6 libqt6gui6 libqt6qml6 libqt6quick6 'libqt6keychain1' \
  'libsimdjson[0-9]+' 'libboost-url1\.[0-9]+\.[0-9]+' qml6-module-qtquick qml6-module-qtquick-templates \
  qml6-module-qtquick-layouts qml6-module-qtquick-shapes libqt6svg6 libcurl4 fonts-roboto fonts-noto-cjk \
  fonts-noto-color-emoji fonts-material-design-icons-iconfont xdg-utils "${runtime_packages[@]}"; do
  expect_dependency lorvan "$pattern"
done
dpkg-deb -f "$program_deb" Depends | grep -Eq 'libcurl4 \(>= [0-9]' || fail "lorvan wants no version of libcurl4"
# The program builds on Qt Quick's private headers, whose ABI is that of one Qt release only:
# it wants exactly the ABI that the installed Qt QML library provides, as Debian names it.
qt_abi=$(dpkg-query -W -f='${Provides}\n' libqt6qml6 | sed 's/, */\n/g' | grep '^qt6-declarative-abi (= ')
[ -n "$qt_abi" ] || fail "libqt6qml6 provides no qt6-declarative-abi"
dpkg-deb -f "$program_deb" Depends | sed 's/, */\n/g' | grep -qxF "$qt_abi" \
  || fail "lorvan does not depend on $qt_abi: $(dpkg-deb -f "$program_deb" Depends)"
# The desktop's file chooser is recommended, not required: Qt's own chooser stands in.
dpkg-deb -f "$program_deb" Recommends | sed 's/[,|]/\n/g' | sed 's/^ *//; s/[ (].*//' | sort -u >"$scratch/lorvan.recommends"
for package in qt6-gtk-platformtheme qt6-xdgdesktopportal-platformtheme "${recommended_packages[@]}"; do
  grep -qx "$package" "$scratch/lorvan.recommends" || fail "lorvan does not recommend $package: $(tr '\n' ' ' <"$scratch/lorvan.recommends")"
  if grep -qx "$package" "$scratch/lorvan.depends"; then fail "lorvan depends on $package, which it only recommends"; fi
done
grep -q qttest "$scratch/lorvan.depends" && fail "lorvan depends on the QML test module"
for pattern in libc6 'libstdc\+\+6' 'libsqlite3-[0-9]+' 'libsodium[0-9]+' 'libcpp-httplib[0-9.]+'; do
  expect_dependency lorvan-server "$pattern"
done
grep -Eq '^(libqt6|qml6|fonts-)' "$scratch/lorvan-server.depends" \
  && fail "lorvan-server depends on Qt or fonts: $(tr '\n' ' ' <"$scratch/lorvan-server.depends")"

# Files: each package has its own, all under /usr.
dpkg-deb -c "$program_deb" | awk '{print $6}' | sed 's|/$||' >"$scratch/lorvan.files"
dpkg-deb -c "$server_deb" | awk '{print $6}' | sed 's|/$||' >"$scratch/lorvan-server.files"
while read -r package file; do
  grep -qx "./$file" "$scratch/$package.files" || fail "$package does not hold /$file"
done <<EOF
lorvan usr/bin/lorvan
lorvan usr/share/applications/org.lorvan.Lorvan.desktop
lorvan usr/share/icons/hicolor/scalable/apps/org.lorvan.Lorvan.svg
lorvan usr/share/metainfo/org.lorvan.Lorvan.metainfo.xml
lorvan usr/share/man/man1/lorvan.1.gz
lorvan usr/share/doc/lorvan/changelog.Debian.gz
lorvan usr/share/doc/lorvan/copyright
lorvan-server usr/bin/lorvan-server
lorvan-server usr/lib/systemd/user/lorvan-server.service
lorvan-server usr/share/man/man1/lorvan-server.1.gz
lorvan-server usr/share/doc/lorvan-server/changelog.Debian.gz
lorvan-server usr/share/doc/lorvan-server/copyright
EOF
grep -q lorvan-server "$scratch/lorvan.files" && fail "the lorvan package holds server files"
grep -q 'bin/lorvan$' "$scratch/lorvan-server.files" && fail "the lorvan-server package holds the program"
grep -v -E '^\.(/usr(/.*)?)?$' "$scratch/lorvan.files" "$scratch/lorvan-server.files" && fail "files outside /usr"

dpkg-deb -x "$program_deb" "$scratch/program"
dpkg-deb -x "$server_deb" "$scratch/server"
for binary in "$scratch/program/usr/bin/lorvan" "$scratch/server/usr/bin/lorvan-server"; do
  readelf -S "$binary" | grep -Eq '\.(symtab|debug_info)' && fail "${binary##*/} is not stripped"
done
for package in lorvan lorvan-server; do
  folder=$scratch/$([ $package = lorvan ] && echo program || echo server)/usr/share/doc/$package
  zcat "$folder/changelog.Debian.gz" >"$scratch/changelog"
  changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
  [ "$changelog_version" = "$version" ] || fail "$package's changelog begins at $changelog_version, not $version"
  head -n 1 "$folder/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "$package's copyright file is not in the machine-readable format"
done
zcat "$scratch/server/usr/share/man/man1/lorvan-server.1.gz" | grep -qF -- '\-\-listen' \
  || fail "the lorvan-server man page does not describe --listen"

# The program as a desktop meets it once the package is installed.
"$root/tests/e2e/install-check.sh" --prefix "$scratch/program/usr"

# The user unit: systemd's own check, on a copy whose command is the unpacked server.
unit=$scratch/server/usr/lib/systemd/user/lorvan-server.service
listen=$(sed -n 's/^Environment=LORVAN_SERVER_LISTEN=//p' "$unit")
[[ $listen == 127.0.0.1:* ]] || fail "the user unit does not listen on 127.0.0.1 only: \"$listen\""
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[[ $exec_start == /usr/bin/lorvan-server\ * ]] || fail "the user unit does not start /usr/bin/lorvan-server: $exec_start"
unpacked_command=$scratch/server$exec_start
if command -v systemd-analyze >/dev/null; then
  mkdir -p "$scratch/verify" "$scratch/run"
  chmod 700 "$scratch/run"
  sed "s|^ExecStart=.*|ExecStart=$unpacked_command|" "$unit" >"$scratch/verify/lorvan-server.service"
  # It reports doubtful lines and goes on, so any message at all is a refusal.
  if ! XDG_RUNTIME_DIR=$scratch/run MANPATH=$scratch/server/usr/share/man \
      systemd-analyze --user verify "$scratch/verify/lorvan-server.service" >"$scratch/verify.log" 2>&1 \
      || [ -s "$scratch/verify.log" ]; then
    cat "$scratch/verify.log" >&2
    fail "systemd-analyze verify refused the user unit"
  fi
else
  echo "SKIP: systemd-analyze is not installed here; the user unit was not verified by systemd"
fi

# The unit's command by hand, in the clean environment a user manager gives it (HOME, no
# XDG_DATA_HOME) and on a free port, as an Environment= line of a drop-in would set it.
home=$scratch/home
mkdir -p "$home"
# shellcheck disable=SC2016 # the unit's own text, which systemd expands
command=${unpacked_command//'${LORVAN_SERVER_LISTEN}'/127.0.0.1:0}
# shellcheck disable=SC2086 # the unit's command line is split into words as systemd splits it
env -i HOME="$home" PATH=/usr/bin:/bin $command >"$scratch/server.out" 2>"$scratch/server.err" &
server_pid=$!
address=
for _ in $(seq 300); do
  address=$(sed -n 's/^listening on \(127\.0\.0\.1:[0-9]*\)$/\1/p' "$scratch/server.out")
  [ -n "$address" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the server stopped: $(cat "$scratch/server.err")"
  sleep 0.1
done
[ -n "$address" ] || fail "the server did not say where it listens: $(cat "$scratch/server.out")"
api=http://$address/api
request() { curl -sS --max-time 30 -w '\n%{http_code}' -H 'Content-Type: application/json' "$@"; }
credentials='{"username":"packaged","cleartext_password":"pa\"ss wörd"}'
answer=$(request -X POST --data "$credentials" "$api/auth/signup")
[ "${answer##*$'\n'}" = 200 ] || fail "sign-up answered: $answer"
answer=$(request -X POST --data "$credentials" "$api/auth/login")
[ "${answer##*$'\n'}" = 200 ] || fail "login answered: $answer"
token=$(sed -n 's/^{"token":"\([^"]*\)"}$/\1/p' <<<"${answer%$'\n'*}")
[ -n "$token" ] || fail "login gave no token: $answer"
answer=$(request -H "Authorization: Bearer $token" "$api/entries")
[ "$answer" = $'[]\n200' ] || fail "the new account's entries: $answer"
database=$home/.local/share/lorvan-server/lorvan.db
[ -f "$database" ] || fail "no database in the XDG data folder: $(find "$home" -type f)"
[ "$(stat -c %a "$database")" = 600 ] || fail "the database is readable by others: $(stat -c %A "$database")"
kill -TERM "$server_pid"
status=0
wait "$server_pid" || status=$?
server_pid=
[ "$status" = 0 ] || fail "the server ended with status $status on SIGTERM: $(cat "$scratch/server.err")"

# lintian: no errors. The warnings it still gives, and why, are in the README.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$program_deb" "$server_deb" >"$scratch/lintian.log" 2>&1 \
    || { cat "$scratch/lintian.log" >&2; fail "lintian found errors"; }
  cat "$scratch/lintian.log"
else
  echo "SKIP: lintian is not installed here"
fi
echo "packages $version: fields, dependencies, files, program, user unit and served API check out"
