#!/usr/bin/env bash
# The Debian package on this machine, as a user gets it: built from the
# tree, lintian-clean, installed with apt-get, its desktop entry, AppStream
# metadata and manual pages valid, the game played in a window and brelo-uci
# answering; then purged, leaving no file behind. Needs root (apt-get).
# Usage: deb_package_test.sh [BUILD_DIR]   (default build/, for the test helpers)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
here=$root/tests/packaging
app_id=org.brelochess.BreloChess

fail() { echo "FAIL: $*" >&2; exit 1; }
export DEBIAN_FRONTEND=noninteractive

# A package left by an earlier run would hide files this one fails to remove.
dpkg-query -W -f='${Status}' brelo-chess 2>/dev/null | grep -q "installed" && apt-get purge -y brelo-chess

"$root/tools/packaging/build-deb.sh"
version=$(cd "$root" && dpkg-parsechangelog -SVersion)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb=$root/build-deb/brelo-chess_${version}_${arch}.deb
[[ -f "$deb" ]] || fail "no $deb"

lintian --fail-on error,warning "$root/build-deb/brelo-chess_${version}_${arch}.changes" || fail "lintian"

apt-get install -y "$deb"
installed=$(dpkg -L brelo-chess)
purged=
purge() { [[ -n "$purged" ]] || apt-get purge -y brelo-chess >/dev/null 2>&1 || true; }
trap purge EXIT

desktop=/usr/share/applications/$app_id.desktop
metainfo=/usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
for page in brelo-chess brelo-uci; do
  file=$(man -w "$page") || fail "man finds no page $page"
  [[ "$file" == /usr/share/man/man6/$page.6.gz ]] || fail "man $page is $file"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || fail "man --warnings $page: $warnings"
done
for size in 16 22 24 32 48 64 128 256 512; do
  [[ -f /usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png ]] || fail "no $size px icon"
done
[[ -f /usr/share/icons/hicolor/scalable/apps/$app_id.svg ]] || fail "no scalable icon"

answer=$(printf 'uci\nquit\n' | timeout 30 /usr/games/brelo-uci --engine tarvo) || fail "brelo-uci --engine tarvo ended with $?"
grep -qx "id name Brelo Tarvo" <<<"$answer" || fail "brelo-uci named another engine: $answer"
grep -qx "uciok" <<<"$answer" || fail "brelo-uci did not answer uci: $answer"

# The window helper comes from a build of the tree; CI runs this before the tests.
[[ -f "$build/build.ninja" ]] || cmake -S "$root" -B "$build" -G Ninja
[[ -x "$build/test-bin/x11_close_window" ]] || cmake --build "$build" --target x11_close_window
python3 "$here/installed_window_test.py" /usr/games/brelo-chess "$desktop" "$build/test-bin/x11_close_window" \
  || fail "the installed game's window"

apt-get purge -y brelo-chess
purged=1
left=()
while IFS= read -r path; do
  # Folders that other packages share (/usr/share/icons/...) stay.
  [[ -d "$path" && ! -L "$path" ]] && continue
  [[ -e "$path" || -L "$path" ]] && left+=("$path")
done <<<"$installed"
for folder in /usr/lib/brelo-chess /usr/share/games/brelo-chess /usr/share/doc/brelo-chess; do
  [[ -e "$folder" ]] && left+=("$folder")
done
[[ ${#left[@]} -eq 0 ]] || fail "left after purge: ${left[*]}"
echo "ok"
