#!/usr/bin/env bash
# Installs the Debian packages numsieve needs to build, test and run.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  # build (LLVM's linker: the many Qt and test programs link much faster)
  build-essential cmake ninja-build pkg-config lld
  # the desktop program; a CJK font so its Chinese texts show; Qt's own Chinese
  # texts; printing the trend chart; the icon rendered from its SVG at build
  # time; the display mode through RandR (its header: the library is opened
  # when first used)
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libqt6printsupport6
  qt6-svg-dev libxrandr-dev fonts-wqy-microhei
  # Wayland sessions: Qt's Wayland platform plugin; a compositor the GUI tests
  # start headless (weston's headless backend) to run on that platform too
  qt6-wayland weston
  # online/: HTTP transfers, the encrypted daily file, installer signatures
  # (headers: these libraries are opened when first used; the tests link
  # libsodium to sign); the vendor stand-in and its per-machine keys
  libcurl4-openssl-dev libsqlcipher-dev libsodium-dev nginx-light openssl xxd
  # the CLI's scheme files
  nlohmann-json3-dev
  # tables saved as Excel workbooks (the header: the library is opened when
  # first used)
  libxlsxwriter-dev
  # tests and benchmarks (googletest's sources build the 32-bit test runner);
  # the menu entry's check; clicks, first drawings and a session bus in the
  # start-up benchmark
  libgtest-dev libgmock-dev googletest libbenchmark-dev desktop-file-utils xdotool libxdamage-dev
  libxtst-dev dbus-daemon
  # the scheme files' type: its database compiled in a test, and the installed
  # package checked as a desktop does (xdg-mime through File::MimeInfo, xdg-open)
  shared-mime-info xdg-utils libfile-mimeinfo-perl
  # the screen reader test: the accessibility bus and its registry, and the
  # library a screen reader reads a program's tree with (Qt's side of the bus
  # comes with libqt6gui6, which depends on libqt6dbus6)
  at-spi2-core libatspi2.0-dev
  # the format check of the sources (scripts/check-format.sh)
  clang-format
  # the Debian package's checks (packaging/tests/package_test.sh; dpkg-dev,
  # which makes the hardening flags and reads the changelog, comes with
  # build-essential)
  lintian
  # sanitizer runtimes for the Debug passes of scripts/test.sh
  libasan8 libubsan1 libtsan2
  # a virtual X server for scripts/run.sh without a display; screenshots; the
  # pages of a chart printed to PDF as pictures (pdftoppm); the manual's
  # pictures made small (scripts/manual-pictures.sh)
  xvfb xauth imagemagick poppler-utils pngquant
  # thunk/: the 32-bit build and running its tests on a 64-bit machine
  gcc-multilib g++-multilib qemu-user
  # the Windows build (scripts/build.sh --windows): MinGW-w64 with POSIX
  # threads, wine to run its programs and tests, NSIS for the installer; and
  # what scripts/windows-deps.sh needs to build the libraries from Debian's
  # sources (SQLite's amalgamation is made with tclsh, libsodium's configure
  # with autoreconf); the window smoke test compares with python3
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 nsis
  tcl autoconf automake libtool dpkg-dev python3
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
