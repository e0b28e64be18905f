#!/usr/bin/env bash
# Builds the game into build/bin/ and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build" --target brelo_chess
exec "$root/build/bin/brelo_chess" "$@"
