#!/usr/bin/env bash
# The update chain end to end: the vendor stand-in (nginx on 127.0.0.1)
# publishes the Windows installer as the program's new version with a signed
# manifest; the Windows build's update code, under wine, fetches and accepts
# the manifest, downloads the installer, checks it and starts it with the
# shell's "open" verb; the installer's window must then show (it is closed
# again unfinished). A screenshot of it is left in the work folder.
#
# Usage: update_chain_test.sh ONLINE-UPDATE-TESTS.EXE SETUP.EXE DAYNEWS-TOOL WORK-FOLDER
# Exit status 77 (skipped) when nginx, Xvfb or the installer is missing.
set -euo pipefail
tests_exe=$1 setup=$2 daynews=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
runner=$root/scripts/wine-run.sh
vendor=$root/vendor/numsieve-vendor.sh

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: Xvfb or xdotool missing"; exit 77; }
{ command -v nginx >/dev/null || [ -x /usr/sbin/nginx ]; } || { echo "skipped: nginx is missing"; exit 77; }
[ -f "$setup" ] || { echo "skipped: no $setup (build the target numsieve_installer)"; exit 77; }
[ -x "$daynews" ] || { echo "skipped: no Linux numsieve-daynews at $daynews"; exit 77; }

mkdir -p "$work"
work=$(cd "$work" && pwd)
rm -f "$work"/*.png
site=$work/vendor
xvfb_pid=
finish() {
  WINEPREFIX=$work/wine /usr/lib/wine/wineserver -k 2>/dev/null || true
  bash "$vendor" stop --root "$site" >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap finish EXIT

. "$here/display.sh"
start_display "$work" || { echo "FAIL: no free display for Xvfb"; exit 1; }
export NUMSIEVE_WINEPREFIX=$work/wine
"$runner" --init "$work"

# The first free port from 18300 on 127.0.0.1.
port=
for p in $(seq 18300 18399); do
  (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && continue
  port=$p
  break
done
[ -n "$port" ] || { echo "FAIL: no free port"; exit 1; }
bash "$vendor" start --background --root "$site" --port "$port" --daynews-tool "$daynews" \
  --program-installer "$setup" >"$work/vendor.log" 2>&1 || {
  cat "$work/vendor.log"
  echo "FAIL: the stand-in did not start"
  exit 1
}

export NUMSIEVE_UPDATE_CHAIN_SETTINGS=$site/numsieve.conf
export NUMSIEVE_UPDATE_CHAIN_INSTALLER=$setup
"$runner" "$tests_exe" --gtest_filter='UpdateChain.*' --gtest_also_run_disabled_tests \
  >"$work/chain.log" 2>&1 || {
  cat "$work/chain.log"
  echo "FAIL: the Windows update code did not fetch, verify and start the installer"
  exit 1
}
grep -q '^\[  PASSED  \] 1 test' "$work/chain.log" || { cat "$work/chain.log"; echo "FAIL: skipped"; exit 1; }

# The installer the shell started shows its window (NSIS: "<name> 安装").
shown=
for _ in $(seq 150); do
  shown=$(xdotool search --name '明策通数码精筛' 2>/dev/null | head -1 || true)
  [ -n "$shown" ] && break
  sleep 0.2
done
[ -n "$shown" ] || { import -window root "$work/failure.png" || true; echo "FAIL: no installer window"; exit 1; }
sleep 2
import -window root "$work/installer-started.png"
echo "fetched, verified and started: $(xdotool getwindowname "$shown")"
