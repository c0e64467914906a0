#!/usr/bin/env bash
# Configures and builds numsieve (64-bit tree in build/, the 32-bit thunk
# library in build32/). Usage: scripts/build.sh [--no-thunk]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"

if [ "${1:-}" != "--no-thunk" ] && [ -f thunk/CMakeLists.txt ]; then
  cmake -S thunk -B build32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686.cmake" >/dev/null
  cmake --build build32 -j "$jobs"
fi
