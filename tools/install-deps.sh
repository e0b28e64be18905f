#!/usr/bin/env bash
# Installs the Debian packages that building (with "windows", also the
# Windows build; with "package", also the Debian package and the Windows
# installer; with "test", testing all of them) needs. As root it runs
# apt-get; otherwise it prints the command to run.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config python3 libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libdbus-1-dev libgtest-dev libbenchmark-dev)
# The Windows build: the cross compiler and GoogleTest's sources; Wine runs its tests.
mode=${1:-}
if [[ "$mode" == "windows" || "$mode" == "package" || "$mode" == "test" ]]; then
  packages+=(g++-mingw-w64-x86-64-posix googletest)
fi
# The Debian package's tools and the Windows installer's compiler.
if [[ "$mode" == "package" || "$mode" == "test" ]]; then
  packages+=(debhelper dpkg-dev libx11-dev nsis)
fi
if [[ "$mode" == "test" ]]; then
  # The package's checks: lintian, the desktop entry's and AppStream's
  # validators, man for the manual pages.
  packages+=(lintian desktop-file-utils appstream man-db)
  packages+=(wine64 xvfb xauth xdotool x11-utils imagemagick librsvg2-bin fonts-dejavu-core stockfish chromium xdg-utils x11-xserver-utils clang clang-format libclang-rt-14-dev dbus-daemon)
  # The levels' measuring script: its rating fit, its cluster (openssl makes
  # the cluster test's certificates) and its picture.
  packages+=(python3-numpy python3-scipy python3-distributed python3-matplotlib openssl)
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
