#!/usr/bin/env bash
# Installs the Debian packages that building (with "windows", also the
# Windows build; with "test", testing both) needs. As root it runs apt-get;
# otherwise it prints the command to run.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config python3 libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libgtest-dev libbenchmark-dev)
# The Windows build: the cross compiler and GoogleTest's sources; Wine runs its tests.
if [[ "${1:-}" == "windows" || "${1:-}" == "test" ]]; then
  packages+=(g++-mingw-w64-x86-64-posix googletest)
fi
if [[ "${1:-}" == "test" ]]; then
  packages+=(wine64 xvfb xauth xdotool x11-utils imagemagick librsvg2-bin fonts-dejavu-core stockfish chromium xdg-utils x11-xserver-utils clang libclang-rt-14-dev)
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
