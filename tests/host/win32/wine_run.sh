#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own Wine prefix, which
# is made once (wineboot is slow) and then kept for every later run.
# Usage: wine_run.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
source "$(dirname "$0")/wine_env.sh"
wine_prefix_ready || exit 1
exec "$WINE" "$@"
