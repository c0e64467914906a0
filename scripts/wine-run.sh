#!/usr/bin/env bash
# Runs a Windows program of the Windows build under wine: the emulator of
# cmake/toolchain-mingw64.cmake, so ctest, test discovery and the build's own
# steps start .exe files through it.
#
# The wine prefix is the build folder's own (<build>/wine, the build folder
# found as the nearest folder above the program with a CMakeCache.txt), or
# NUMSIEVE_WINEPREFIX; it is made on first use. Windows finds the DLLs of the
# MinGW run time and of scripts/windows-deps.sh through WINEPATH, and Qt its
# plugins through QT_PLUGIN_PATH.
#
# Usage: scripts/wine-run.sh PROGRAM.exe [ARG...]
#        scripts/wine-run.sh --init [BUILD-FOLDER]   only make the prefix
set -euo pipefail
wine=${NUMSIEVE_WINE:-/usr/lib/wine/wine64}
deps=${NUMSIEVE_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/numsieve-windows}

build_folder() {
  local d
  d=$(cd "$(dirname "$1")" 2>/dev/null && pwd) || return 1
  while [ "$d" != / ]; do
    [ -f "$d/CMakeCache.txt" ] && { echo "$d"; return 0; }
    d=$(dirname "$d")
  done
  return 1
}

init_only=0
if [ "${1:-}" = --init ]; then
  init_only=1
  shift
  build=$(cd "${1:-.}" && pwd)
else
  build=$(build_folder "$1") || build=
fi
if [ -z "${NUMSIEVE_WINEPREFIX:-}" ]; then
  if [ -n "$build" ]; then
    NUMSIEVE_WINEPREFIX=$build/wine
  else
    NUMSIEVE_WINEPREFIX=$deps/wine
  fi
fi
export WINEPREFIX=$NUMSIEVE_WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No desktop integration and no dialogs of wine's own: the Mono and Gecko
# installers are not wanted, menus and file types stay inside the prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}

# A Unix folder as Windows sees it (wine maps / to drive Z:).
winfolder() { printf 'Z:%s' "${1//\//\\}"; }

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # One process makes the prefix; others that start meanwhile wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      "${wine%64}server" -w 2>/dev/null || /usr/lib/wine/wineserver -w 2>/dev/null || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
((init_only)) && exit 0

path=()
for d in /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib; do
  path+=("$(winfolder "$d")")
done
qt_plugins=
if [ -f "$deps/deps.cmake" ]; then
  while IFS= read -r prefix; do
    [ -d "$prefix/bin" ] && path+=("$(winfolder "$prefix/bin")")
    [ -d "$prefix/plugins" ] && qt_plugins=$(winfolder "$prefix/plugins")
  done < <(sed -n 's/^  "\(.*\)"$/\1/p' "$deps/deps.cmake")
fi
WINEPATH=$(IFS=';'; echo "${path[*]}")
export WINEPATH
[ -n "$qt_plugins" ] && export QT_PLUGIN_PATH=${QT_PLUGIN_PATH:-$qt_plugins}
exec "$wine" "$@"
