#!/usr/bin/env bash
# Installs what is missing, builds the desktop program numsieve (and only
# what it needs: no tests, no benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh numsieve
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "numsieve: no display found (DISPLAY is not set); starting it on a virtual X server." >&2
  echo "numsieve: set DISPLAY to an X server to see the window." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/shell/numsieve "$@"
fi
exec build/shell/numsieve "$@"
