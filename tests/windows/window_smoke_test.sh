#!/usr/bin/env bash
# numsieve.exe as a player uses it, under wine on a display of its own: the
# welcome window, 开 始, the main window with a scheme given on the command
# line, 选号 (F5), 保存 (Ctrl+S) through the save dialog; the saved report must
# hold, byte for byte, what the Linux numsieve-cli prints for the same
# scheme (GBK), behind the saved file's header and time line. Screenshots of
# each step (1280 × 1024) are left in the work folder to be looked at.
#
# Usage: window_smoke_test.sh NUMSIEVE.EXE LINUX-NUMSIEVE-CLI SCHEME WORK-FOLDER
# Exit status 77 (skipped) when Xvfb or the Linux CLI is missing.
set -euo pipefail
exe=$1 linux_cli=$2 scheme=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/../../scripts/wine-run.sh

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
[ -x "$linux_cli" ] || { echo "skipped: no Linux numsieve-cli at $linux_cli"; exit 77; }

mkdir -p "$work"
work=$(cd "$work" && pwd)
rm -f "$work"/*.png "$work/report.txt" "$work/app.log"

xvfb_pid=
app_pid=
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  WINEPREFIX=$work/wine /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap finish EXIT

# The display first: wine's desktop process starts with the first program
# of the prefix and keeps the display it found.
. "$here/display.sh"
start_display "$work" || { echo "FAIL: no free display for Xvfb"; exit 1; }
# The test's own wine prefix (with its Chinese font), kept for the next run.
export NUMSIEVE_WINEPREFIX=$work/wine
"$runner" --init "$work"

fail() {
  echo "FAIL: $*"
  import -window root "$work/failure.png" 2>/dev/null || true
  exit 1
}

# The window named $1, waited for up to $2 seconds.
window() {
  local w
  for _ in $(seq $(($2 * 5))); do
    w=$(xdotool search --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}

scheme_win=$(printf 'Z:%s' "$(realpath "$scheme" | tr / '\\')")
report_win=$(printf 'Z:%s' "$(echo "$work/report.txt" | tr / '\\')")
(cd "$(dirname "$exe")" && exec "$runner" "$(basename "$exe")" "$scheme_win") >"$work/app.log" 2>&1 &
app_pid=$!

welcome=$(window '^明策通数码精筛$' 90) || fail "no welcome window"
sleep 3  # the start button shows once the window is set up
import -window root "$work/1-welcome.png"
# 开 始 sits at (120, 300) in the 520 × 380 welcome window, 110 × 36.
main=
for _ in 1 2 3; do
  xdotool mousemove --window "$welcome" 175 318 click 1
  main=$(window '^云算子选号缩水$' 20) && break
done
[ -n "$main" ] || fail "开 始 opened no main window"
sleep 3
import -window root "$work/2-main-window.png"

xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers F5
sleep 3
import -window root "$work/3-selection.png"
xdotool key --clearmodifiers ctrl+s
dialog=$(window '^另存为$' 20) || fail "保存 opened no dialog"
sleep 1
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 20 "$report_win"
xdotool key Return
for _ in $(seq 100); do
  [ -s "$work/report.txt" ] && break
  sleep 0.2
done
[ -s "$work/report.txt" ] || fail "no report was saved"
import -window root "$work/4-saved.png"
xdotool windowfocus --sync "$main" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+q  # 退 出
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$app_pid" 2>/dev/null && fail "退 出 did not end the program"
app_pid=

"$linux_cli" run "$scheme" --encoding gbk >"$work/linux-cli.txt"
# The saved file: the header line, a blank line, the time, the report, CR LF.
python3 - "$work/report.txt" "$work/linux-cli.txt" <<'EOF'
import sys
saved = open(sys.argv[1], 'rb').read()
cli = open(sys.argv[2], 'rb').read()
header = '云算子数码精筛工具   V3.63 版\r\n\r\n'.encode('gbk')
if not saved.startswith(header):
    sys.exit('FAIL: the saved file does not start with the header')
rest = saved[len(header):]
time_end = rest.find(b'\r\n')
report = rest[time_end + 2:]
if report != cli + b'\r\n':
    sys.exit('FAIL: the saved report differs from the Linux CLI\'s:\n%r\n%r' % (report[:200], cli[:200]))
print('the saved report equals the Linux numsieve-cli output (%d bytes)' % len(cli))
EOF
