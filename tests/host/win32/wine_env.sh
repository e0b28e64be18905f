# Shared by the Wine tests: finds wine64 and keeps one prefix per build
# folder. Source it.

# The build sets WINEPREFIX to a prefix of its own.
export WINEPREFIX=${WINEPREFIX:-$HOME/.brelo-wine}
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
# No .NET or browser engine: they would be fetched from the network.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

WINE=$(command -v wine64 || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)

# Makes the prefix once; concurrent callers wait for the first.
wine_prefix_ready() {
  [[ -x "$WINE" ]] || { echo "wine64 is not installed" >&2; return 1; }
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f "$WINEPREFIX/.brelo-ready" ]]; then
      # Without a display: wineboot then opens no windows.
      DISPLAY= "$WINE" wineboot -i >/dev/null 2>&1 && "$WINESERVER" -w && touch "$WINEPREFIX/.brelo-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
  [[ -f "$WINEPREFIX/.brelo-ready" ]] || { echo "cannot make the Wine prefix $WINEPREFIX" >&2; return 1; }
}
