#!/usr/bin/env bash
# Configures and builds numsieve: the 64-bit tree (Release) in build/ and the
# 32-bit thunk library in build32/.
# Usage: scripts/build.sh [--no-thunk] [--package] [--windows] [TARGET...]
#   --no-thunk  skip the 32-bit library
#   --package   also make the Debian package build/numsieve_<version>_<arch>.deb
#   --windows   instead, the Windows build: the libraries from Debian's sources
#               (scripts/windows-deps.sh, kept in a cache folder outside the
#               tree), build-windows/ with MinGW (cmake/toolchain-mingw64.cmake)
#               and its installer build-windows/numsieve-<version>-setup.exe;
#               build/ only gets the icon renderer the installer's icon needs
#   With targets, only those (and what they need) are built in build/, and
#   the thunk library is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

thunk=1
package=0
windows=0
targets=()
for arg in "$@"; do
  case "$arg" in
    --no-thunk) thunk=0 ;;
    --package) package=1 ;;
    --windows) windows=1 ;;
    -*) echo "usage: scripts/build.sh [--no-thunk] [--package] [--windows] [TARGET...]" >&2; exit 2 ;;
    *) targets+=(--target "$arg") ;;
  esac
done
((${#targets[@]} == 0)) || thunk=0

if ((windows)); then
  bash scripts/windows-deps.sh --jobs "$jobs"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$jobs" --target numsieve-render-icon
  cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw64.cmake" >/dev/null
  cmake --build build-windows -j "$jobs" "${targets[@]}"
  ((${#targets[@]})) || cmake --build build-windows -j "$jobs" --target numsieve_installer
  exit 0
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" "${targets[@]}"

if ((package)); then
  (cd build && cpack -G DEB)
  ls -1 build/numsieve_*.deb
fi

if ((thunk)); then
  cmake -S thunk -B build32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686.cmake" >/dev/null
  cmake --build build32 -j "$jobs"
fi
