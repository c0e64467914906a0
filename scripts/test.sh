#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest:
# the 64-bit tree (core, CLI, online, GUI under the offscreen platform) and
# the 32-bit thunk library under qemu-i386.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)

status=0
(cd build && ctest --output-on-failure -j "$jobs") || status=1
if [ -d build32 ]; then
  (cd build32 && ctest --output-on-failure -j "$jobs") || status=1
fi
exit $status
