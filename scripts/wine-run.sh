#!/usr/bin/env bash
# Runs a Windows program of the Windows build under wine: the emulator of
# cmake/toolchain-mingw64.cmake, so ctest, test discovery and the build's own
# steps start .exe files through it.
#
# The wine prefix is the build folder's own (<build>/wine, the build folder
# found as the nearest folder above the program with a CMakeCache.txt), or
# NUMSIEVE_WINEPREFIX; it is made on first use. Windows finds the DLLs of the
# MinGW run time and of scripts/windows-deps.sh through WINEPATH (and Qt its
# plugins beside its own DLLs' folder).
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
      # A Chinese font, as every Chinese Windows has: WenQuanYi Micro Hei
      # (fonts-wqy-microhei) in the prefix's Fonts folder, standing in for
      # the fonts Chinese programs ask for by name.
      # The fonts the Linux build's tests see (fontconfig's DejaVu and
      # WenQuanYi), for Qt's offscreen platform.
      mkdir -p "$WINEPREFIX/fonts"
      cp /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/truetype/wqy/*.tt? \
        "$WINEPREFIX/fonts/" 2>/dev/null || true
      font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
      if [ -f "$font" ]; then
        cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
        "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
          /v 'WenQuanYi Micro Hei & WenQuanYi Micro Hei Mono (TrueType)' /d wqy-microhei.ttc \
          /f >/dev/null 2>&1 || true
        for name in SimSun NSimSun SimHei 'Microsoft YaHei' 宋体 黑体 新宋体 微软雅黑; do
          "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$name" \
            /d 'WenQuanYi Micro Hei' /f >/dev/null 2>&1 || true
        done
      fi
      "${wine%64}server" -w 2>/dev/null || /usr/lib/wine/wineserver -w 2>/dev/null || true
    fi
  ) 9>"$WINEPREFIX.lock"
fi
((init_only)) && exit 0

path=()
for d in /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib; do
  path+=("$(winfolder "$d")")
done
if [ -f "$deps/deps.cmake" ]; then
  while IFS= read -r prefix; do
    [ -d "$prefix/bin" ] && path+=("$(winfolder "$prefix/bin")")
  done < <(sed -n 's/^  "\(.*\)"$/\1/p' "$deps/deps.cmake")
fi
WINEPATH=$(IFS=';'; echo "${path[*]}")
export WINEPATH
# Wine keeps the Unix side's QT_* variables from Windows programs (they are
# meant for the machine's own Qt) unless they come as WINEQT_*: the tests'
# QT_QPA_PLATFORM goes through that way. Qt logs to the debugger instead of
# the standard streams when no console window is attached, as under wine;
# QT_FORCE_STDERR_LOGGING keeps Qt Test's report on them for ctest.
while IFS='=' read -r name _; do
  export "WINE$name=${!name}"
done < <(env | grep -o '^QT_[A-Za-z0-9_]*=' || true)
export WINEQT_FORCE_STDERR_LOGGING=1
# Qt's regular expressions without PCRE2's just-in-time code: under wine a
# worker thread crashed in that code in about one run in two (seen in the
# widget tests, an access violation in Qt6Core beside pcre2_jit_*); with it
# off, none in eight runs.
export WINEQT_ENABLE_REGEXP_JIT=${WINEQT_ENABLE_REGEXP_JIT:-0}
# Qt's offscreen platform on Windows reads fonts from a folder, not from the
# system: the same font files the Linux tests see.
if [ "${QT_QPA_PLATFORM:-}" = offscreen ] && [ -z "${QT_QPA_FONTDIR:-}" ]; then
  export WINEQT_QPA_FONTDIR="$(winfolder "$WINEPREFIX/fonts")"
fi
# The prefix's wine server, kept a minute after the last program ends: test
# programs start and end side by side, and a server quitting as the last one
# ends is met by the next one starting ("a wine server seems to be running,
# but I cannot connect to it"). Nothing happens when one already runs.
# A new server also needs wine's own services (services.exe, winedevice,
# plugplay …), which the first program starts and which live as long as the
# server: started here with none of our streams, one process at a time, so
# that no caller waiting for the end of a program's output (ctest reading a
# test list, a test's own pipe) waits for them instead.
(
  flock 9
  # (Nor the lock: what lives on must not hold it.)
  if "${wine%64}server" -p60 >/dev/null 2>&1 </dev/null 9>&-; then
    "$wine" cmd /c exit >/dev/null 2>&1 </dev/null 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"
exec "$wine" "$@"
