#!/usr/bin/env bash
# Configures and builds numsieve (64-bit tree in build/, the 32-bit thunk
# library in build32/).
# Usage: scripts/build.sh [--no-thunk] [--package]
#   --no-thunk  skip the 32-bit library
#   --package   also make the Debian package build/numsieve_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

thunk=1
package=0
for arg in "$@"; do
  case "$arg" in
    --no-thunk) thunk=0 ;;
    --package) package=1 ;;
    *) echo "usage: scripts/build.sh [--no-thunk] [--package]" >&2; exit 2 ;;
  esac
done

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"

if [ "$package" = 1 ]; then
  (cd build && cpack -G DEB)
  ls -1 build/numsieve_*.deb
fi

if [ "$thunk" = 1 ] && [ -f thunk/CMakeLists.txt ]; then
  cmake -S thunk -B build32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686.cmake" >/dev/null
  cmake --build build32 -j "$jobs"
fi
