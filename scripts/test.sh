#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with ctest,
# in five passes, each in a build folder of its own (run it again and each
# pass only rebuilds what changed):
#   build/       Release: the 64-bit tree (core, CLI, online, GUI under the
#                offscreen platform, and again on Wayland in a weston session
#                the tests start and stop) and the benchmark programs
#   build32/     the 32-bit thunk library, tests under qemu-i386
#   build-windows/  the Windows build (MinGW; its libraries built once from
#                Debian's sources and kept outside the tree): its tests under
#                wine, the window on an Xvfb display, the installer installed
#                and removed; only with NUMSIEVE_WINDOWS_PASS=on, for now
#                (docs/decisions/0028-windows-build.md says why)
#   build-asan/  Debug with assertions, AddressSanitizer + UndefinedBehavior-
#                Sanitizer (leaks included): every 64-bit test but the checks of the
#                sources, no benchmarks, the widget tests offscreen only
#   build-tsan/  Debug with assertions, ThreadSanitizer: the online tests
# A sanitizer finding stops the test program and fails its test.
# Each pass prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
status=0
# weston is installed above: the widget tests' Wayland session must start here
# (elsewhere they are skipped with the reason when it cannot).
export NUMSIEVE_WAYLAND_REQUIRED=1

failed_tests=()

pass_done() {
  echo "test.sh: pass $1: $2 ($((SECONDS - $3)) s)"
}

# Notes the tests a pass's ctest run left failing, so the summary at the end
# names them even when the log is read from its tail.
note_failures() {
  local pass=$1 dir=$2 list="$2/Testing/Temporary/LastTestsFailed.log" line
  [ -f "$list" ] || return 0
  while IFS= read -r line; do
    failed_tests+=("$pass: ${line#*:}")
  done <"$list"
}

start=$SECONDS
bash scripts/build.sh
result=passed
(cd build && ctest --output-on-failure -j "$jobs") || { status=1; result=FAILED; note_failures release build; }
if [ -d build32 ]; then
  (cd build32 && ctest --output-on-failure -j "$jobs") || { status=1; result=FAILED; note_failures thunk build32; }
fi
pass_done release "$result" "$start"

# The Windows pass: every test of the Windows build under wine but the checks
# of the sources, which the release pass has read (docs/decisions/0028-windows-build.md).
windows_pass() {
  local start=$SECONDS result=passed
  if bash scripts/build.sh --windows; then
    bash scripts/wine-run.sh --init build-windows
    (cd build-windows && ctest --output-on-failure -j "$jobs" -LE '^tree$') || {
      status=1
      result=FAILED
      note_failures windows build-windows
    }
  else
    status=1
    result=FAILED
    failed_tests+=("windows: the build")
  fi
  pass_done windows "$result" "$start"
}
# Not yet part of every run: one widget program of the Windows build still
# crashes now and then under wine, and the pass has not been timed on two
# cores with its libraries built from nothing.
if [ "${NUMSIEVE_WINDOWS_PASS:-off}" = on ]; then windows_pass; fi

sanitizer_pass() {
  local name=$1 dir=$2 sanitize=$3 target=$4
  shift 4
  local start=$SECONDS result=passed
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DNUMSIEVE_SANITIZE="$sanitize" -DNUMSIEVE_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
  # The checks of the tree itself (the format, the include arrows) read the
  # sources, which the release pass has checked already.
  local label=(-LE '^tree$')
  [ "$target" = all ] || label=(-L "${target#tests_}")
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "${label[@]}") || {
    status=1
    result=FAILED
    note_failures "$name" "$dir"
  }
  pass_done "$name" "$result" "$start"
}

supp="$PWD/scripts/sanitizers"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# The widget tests' Wayland twins run in the release pass only: they drive
# the same widget code the offscreen run checks here, one twin at a time on
# the session's one seat, and what they add (Qt's Wayland plugin, weston) is
# not built with the sanitizers.
sanitizer_pass asan+ubsan build-asan "address;undefined" all -DNUMSIEVE_WAYLAND_TESTS=OFF
sanitizer_pass tsan build-tsan thread tests_online -DNUMSIEVE_BUILD_GUI=OFF

if ((${#failed_tests[@]})); then
  echo "test.sh: failed tests:"
  printf '  %s\n' "${failed_tests[@]}"
fi
echo "test.sh: all passes: $( ((status == 0)) && echo passed || echo FAILED) ($SECONDS s)"
exit $status
