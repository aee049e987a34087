# Sourced: finds Wine and makes sure the build's own prefix exists (creating
# one takes about ten seconds, once). Sets VELLUMOX_WINE and
# VELLUMOX_WINESERVER, and exports WINEPREFIX (VELLUMOX_WINEPREFIX, else
# the caller's, else build/windows/wineprefix) and quiet Wine defaults.
vellumox_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Debian's wine64 package keeps the binaries out of the PATH.
VELLUMOX_WINE=/usr/lib/wine/wine64
[ -x "$VELLUMOX_WINE" ] || VELLUMOX_WINE=$(command -v wine64 || command -v wine)
VELLUMOX_WINESERVER=$(dirname "$VELLUMOX_WINE")/wineserver
[ -x "$VELLUMOX_WINESERVER" ] || VELLUMOX_WINESERVER=$(command -v wineserver)
export WINEPREFIX=${VELLUMOX_WINEPREFIX:-${WINEPREFIX:-$vellumox_root/build/windows/wineprefix}}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$VELLUMOX_WINE" wineboot --init >/dev/null 2>&1 || true
  "$VELLUMOX_WINESERVER" -w || true
fi
# A virtual display runs no window manager: Wine draws the window frames
# itself, so captions and close boxes show, on screen and in screenshots.
if ! grep -q '"Decorated"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  "$VELLUMOX_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1 || true
  "$VELLUMOX_WINESERVER" -w || true
fi
