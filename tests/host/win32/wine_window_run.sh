#!/usr/bin/env bash
# Runs a Windows program under Wine with a private X server for its
# windows, in the build's own Wine prefix.
# Usage: wine_window_run.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
# It ends every program of the prefix, so it runs only in the one named.
: "${WINEPREFIX:?the build names its Wine prefix}"
here=$(dirname "$0")
source "$here/../sdl/xvfb.sh"
start_xvfb
source "$here/wine_env.sh"
wine_prefix_ready || exit 1
# A Wine server left from an earlier test would keep that test's display.
"$WINESERVER" -k >/dev/null 2>&1
"$WINESERVER" -w >/dev/null 2>&1
"$WINE" "$@"
code=$?
"$WINESERVER" -k >/dev/null 2>&1
exit $code
