#!/usr/bin/env bash
# Configures and builds numsieve: the 64-bit tree (Release) in build/ and the
# 32-bit thunk library in build32/.
# Usage: scripts/build.sh [--no-thunk] [TARGET...]
#   With targets, only those (and what they need) are built in build/, and
#   the thunk library is left out.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

thunk=1
if [ "${1:-}" = "--no-thunk" ]; then
  thunk=0
  shift
fi
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
((${#targets[@]} == 0)) || thunk=0

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" "${targets[@]}"

if ((thunk)); then
  cmake -S thunk -B build32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-i686.cmake" >/dev/null
  cmake --build build32 -j "$jobs"
fi
