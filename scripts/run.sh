#!/usr/bin/env bash
# Installs what is missing, builds numsieve and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh --no-thunk
if [ -x build/shell/numsieve ]; then
  exec build/shell/numsieve "$@"
fi
exec build/cli/numsieve-cli --help
