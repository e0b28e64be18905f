#!/usr/bin/env bash
# Builds the Debian package the Debian way (dpkg-buildpackage) and collects
# what it makes in build-deb/: brelo-chess_<version>_<arch>.deb, its debug
# symbols, .buildinfo and .changes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/tools/install-deps.sh" package
cd "$root"
jobs=${BRELO_JOBS:-$(nproc 2>/dev/null || echo 2)}
dpkg-buildpackage -us -uc -b -J"$jobs"

# dpkg-buildpackage writes beside the source folder; the results move into it.
version=$(dpkg-parsechangelog -SVersion)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
out="$root/build-deb"
mkdir -p "$out"
for f in "brelo-chess_${version}_${arch}.deb" "brelo-chess-dbgsym_${version}_${arch}.deb" \
  "brelo-chess_${version}_${arch}.buildinfo" "brelo-chess_${version}_${arch}.changes"; do
  [[ -e "../$f" ]] && mv -f "../$f" "$out/"
done
echo "built $out/brelo-chess_${version}_${arch}.deb"
