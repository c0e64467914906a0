#!/usr/bin/env bash
# Installs the Debian packages numsieve needs to build, test and run.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  # the desktop program; a CJK font so its Chinese texts show
  qt6-base-dev qt6-base-dev-tools fonts-wqy-microhei
  # online/: HTTP transfers, the encrypted daily file; the vendor stand-in
  libcurl4-openssl-dev libsqlcipher-dev nginx-light
  # the CLI's scheme files
  nlohmann-json3-dev
  # tests and benchmarks (googletest's sources build the 32-bit test runner)
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # sanitizer runtimes for the Debug passes of scripts/test.sh
  libasan8 libubsan1 libtsan2
  # a virtual X server for scripts/run.sh without a display; screenshots
  xvfb xauth imagemagick
  # thunk/: the 32-bit build and running its tests on a 64-bit machine
  gcc-multilib g++-multilib qemu-user
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
