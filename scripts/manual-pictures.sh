#!/usr/bin/env bash
# Makes the pictures of the player's manual (docs/manual/pictures/*.png) from
# the real program: build/app/numsieve runs under an X server of its own
# (Xvfb, 1280 × 1024, on the first free display from :90), is driven with
# xdotool and its own hand-over (a second `numsieve FILE` opens a scheme in
# the running window), and each picture is a part of the screen, made small
# with pngquant. The product page asks the vendor stand-in
# (vendor/numsieve-vendor.sh) on 127.0.0.1.
#
#   bash scripts/manual-pictures.sh          pictures into docs/manual/pictures/
#   NUMSIEVE_PICTURES=DIR bash scripts/...   into another folder (to compare)
#   NUMSIEVE_NO_BUILD=1 bash scripts/...     use the program already built
#
# Nothing of the user is touched: the program runs with a private HOME and
# XDG folders in a scratch folder, from a copy of the built program there (so
# that the files it keeps beside itself, such as daynews.dat, stay in the
# scratch folder too), with its own settings and keys (scripts/vendor-keys.sh,
# mode 0600, removed at the end). The pictures show what this machine's
# fonts draw; the draws imported are those the stand-in publishes for
# 1 January – 30 April 2025, so they are the same every run. The pictures are
# committed: a package build needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
out=${NUMSIEVE_PICTURES:-$repo/docs/manual/pictures}
die() { echo "manual-pictures: $*" >&2; exit 1; }

if [ "${NUMSIEVE_NO_BUILD:-0}" != 1 ]; then
  bash scripts/install-deps.sh
  bash scripts/build.sh numsieve numsieve-daynews
fi
for tool in Xvfb xdotool import pngquant xdpyinfo; do
  command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps.sh)"
done
[ -x build/app/numsieve ] || die "build/app/numsieve is not built (bash scripts/build.sh numsieve)"
[ -x build/online/numsieve-daynews ] || die "build/online/numsieve-daynews is not built"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/numsieve-pictures.XXXXXX")
# nginx's worker (nobody, when root starts it) must reach the site: a folder
# of its own that everyone may enter, apart from the private files.
site=$(mktemp -d "${TMPDIR:-/tmp}/numsieve-pictures-site.XXXXXX")
chmod 755 "$site"
xvfb_pid="" app_pid=""
cleanup() {
  [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
  bash vendor/numsieve-vendor.sh stop --root "$site" >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf -- "$scratch" "$site"
}
trap cleanup EXIT INT TERM

# --- a private user ---------------------------------------------------------
home=$scratch/home
program_dir=$scratch/program
files=$scratch/files
mkdir -p "$home/Documents" "$program_dir" "$files" "$scratch/runtime" "$scratch/xdg"
chmod 700 "$scratch/runtime"
cp build/app/numsieve "$program_dir/numsieve"
export HOME=$home
export XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_DIRS=$scratch/xdg
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS NUMSIEVE_HISTORY_DB
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 TZ=Asia/Shanghai
config=$XDG_CONFIG_HOME/numsieve/numsieve.conf
mkdir -p "$(dirname "$config")"
bash scripts/vendor-keys.sh --vendor "$scratch/vendor.conf" --program "$config"

# The stand-in on the first free port from 18280 (the product list asks it).
port=18280
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
  port=$((port + 1))
  [ "$port" -le 18380 ] || die "no free port for the vendor stand-in"
done
bash vendor/numsieve-vendor.sh start --root "$site" --port "$port" --background \
  --daynews-tool build/online/numsieve-daynews --settings "$scratch/vendor.conf" >/dev/null
# The draws are imported by hand on the page, so none arrive by themselves.
{ grep -v '^[[:space:]]*\(vendor_host\|draw_updates\)[[:space:]]*=' "$config" || true
  echo "vendor_host=127.0.0.1:$port"
  echo "draw_updates=off"; } > "$config.new"
mv "$config.new" "$config"
chmod 600 "$config"

# Today's information, dated today (so nothing is fetched while the pictures
# are made); the version named is the program's own, so no upgrade is offered.
today=$(date +%F)
cat > "$files/daynews.txt" <<DESC
提供者=张三-李四-王五
下载地址=http://127.0.0.1:$port/qmtsoft/3dqmtsetup.jpg##http://127.0.0.1:$port/qmtsoft/pl3qmtsetup.jpg&q7w8
体彩公告=欢迎使用数码精筛。今日推荐仅供参考，请理性购彩-$(date -d "$today +7 days" +%Y/%m/%d)
排3日期=$today
排3胆=2 5
排3大底=125 225 325 425 025 205 250
排3视频=
F3D日期=$today
F3D胆=0 9
F3D大底=009 019 029 039 049 059 069
F3D视频=
新版本号=V3.63
DESC
build/online/numsieve-daynews --settings "$config" --out "$program_dir/daynews.dat" \
  "$files/daynews.txt" >/dev/null

# Past draws of 福彩3D as a player imports them: the stand-in's list of
# 1 January – 30 April 2025 (120 draws).
bash vendor/numsieve-vendor.sh draws --root "$site" --today 2025-05-01
cp "$site/html/qmtdata/draws-3d.txt" "$files/draws-3d.txt"

# --- the schemes the pictures show ------------------------------------------
# The first selection of the manual: 和值 10–17, 跨度 3–7, 奇偶比 and 大小比 2:1, 1:2.
first='"和值": ["10", "11", "12", "13", "14", "15", "16", "17"],
    "跨度": ["3", "4", "5", "6", "7"],
    "奇偶比": ["2:1", "1:2"],
    "大小比": ["2:1", "1:2"]'
scheme() {  # scheme NAME JSON-BODY [ENDING]
  printf '{\n%s\n}\n' "$2" > "$files/$1.${3:-numsieve}"
}
scheme first "  \"checked\": {
    $first
  }"
scheme budingwei '  "method": "不定位",
  "digits": "013579",
  "checked": { "和值": ["9", "11", "13", "15", "17"] }'
scheme dantuo '  "method": "胆拖",
  "banker": "1",
  "drag": "34567",
  "position": 0'
scheme random '  "random_pick": true,
  "pick_count": "10",
  "checked": {
    '"$first"'
  }'
scheme tolerance '  "tolerance": 1,
  "checked": {
    '"$first"',
    "百位": ["1", "2", "3", "4", "5"]
  }'
scheme sets '  "tolerance_sets": [
    {"name": "稳胆", "groups": ["和值", "跨度"], "min": 0, "max": 0},
    {"name": "冷门", "groups": ["奇偶比", "大小比", "百位"], "min": 0, "max": 1}
  ],
  "checked": {
    '"$first"',
    "百位": ["1", "2", "3", "4", "5"]
  }'
# 多方案合并 reads a file as a scheme by its ending .json.
scheme A "  \"checked\": {
    $first
  }" json
scheme B '  "checked": { "和尾": ["2", "3", "4", "5", "6", "7"], "跨度": ["4", "5", "6", "7", "8"] }' json
scheme C '  "checked": {
    "大小比": ["2:1", "1:2"], "质合比": ["2:1", "1:2"],
    "和值": ["8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"]
  }' json
scheme backtest '  "checked": {
    "和值": ["8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"],
    "跨度": ["2", "3", "4", "5", "6", "7", "8"],
    "奇偶比": ["2:1", "1:2"]
  }'

# --- the X server -----------------------------------------------------------
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
  [ "$display" -le 190 ] || die "no free display"
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=:$display
for _ in $(seq 1 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || die "Xvfb did not start on :$display"

# --- helpers ----------------------------------------------------------------
settle() { sleep "${1:-0.8}"; }
click() { xdotool mousemove "$1" "$2" click 1; settle "${3:-}"; }
key() { xdotool key "$@"; settle; }
window_of() {  # the visible window whose title is exactly $1 (waits up to 20 s)
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  die "no window \"$1\""
}
geometry_of() {  # WxH+X+Y of window $1
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; settle 0.3; }
# shot NAME WxH+X+Y [COLOURS]: a part of the screen as a palette PNG.
shot() {
  local raw=$scratch/shot.png
  import -window root -crop "$2" +repage "$raw"
  pngquant "${3:-64}" --nofs --speed 1 --strip --force --output "$out/$1.png" "$raw"
  echo "  $1.png ($2, $(stat -c %s "$out/$1.png") bytes)"
}
open_scheme() {  # hands the scheme to the running window, as a second start does
  "$program_dir/numsieve" "$files/$1.numsieve"
  settle
}
type_path() {  # into the file dialog titled $1, then Enter
  local w
  w=$(window_of "$1")
  focus "$w"
  xdotool type --delay 5 "$2"
  key Return
}

# Places on the main window (it fills the screen from y 3 on; designed
# coordinates plus that offset).
run=(45 33) keep=(191 33) reset=(264 33) tutorial=(337 33)
tab_result=(550 170) tab_daily=(632 170) tab_products=(712 170)
tab_history=(871 170) tab_trend=(946 170)
class_plain=(595 138) class_sum=(653 138)
method_base=(243 117) intersect=(26 165)
history_import=(889 198) history_check=(1061 198) history_details=(603 271)
local_download=(823 930)
recent=(597 19) tolerance_word=(647 19) screening=(725 19)
# condition buttons: the row's top in the frame, the button's place in the row
cond_x() { echo $((93 + 26 * $1)); }
row_hewei=252

mkdir -p "$out"
rm -f "$out"/*.png
echo "manual-pictures: numsieve on :$display, pictures into $out"
(cd "$program_dir" && exec ./numsieve) >"$scratch/numsieve.log" 2>&1 &
app_pid=$!

# The welcome window, then 开 始.
welcome=$(window_of "明策通数码精筛")
settle 1.5
shot welcome "$(geometry_of "$welcome")"
eval "$(xdotool getwindowgeometry --shell "$welcome")"
click $((X + 175)) $((Y + 317)) 2
main=$(window_of "云算子选号缩水")
settle 1

# The first selection and its report.
open_scheme first
key F5
shot main-window 1280x1024+0+0 96
shot panel-top 512x300+0+75
shot report 860x330+420+0
click "${class_sum[@]}"
shot report-classified 770x420+510+100
click "${class_plain[@]}"

# The methods' input pages.
open_scheme budingwei
key F5
shot method-budingwei 1280x300+0+0
open_scheme dantuo
key F5
shot method-dantuo 1280x300+0+0

# 条件随机: the pick count, and the live count beside it.
open_scheme random
key F5
shot random-pick 1280x290+0+0

# 暂存 twice, then 大底 with 取 交 集: the numbers both results hold.
open_scheme first
key F5
key ctrl+k
click "${reset[@]}"
for v in 3 4 5 6 7; do click "$(cond_x "$v")" "$row_hewei" 0.3; done
key F5
key ctrl+k
click "${reset[@]}"
click "${method_base[@]}"
click "${intersect[@]}"
key F5
shot intersection 1280x330+0+0

# 容错, 容错组 and 单条件淘汰.
open_scheme tolerance
key F5
shot tolerance-report 770x615+510+185
open_scheme sets
key F5
click "${tolerance_word[@]}"
editor=$(window_of "容错组")
shot tolerance-sets "$(geometry_of "$editor")"
focus "$editor"
key Escape
click "${screening[@]}"
box=$(window_of "单条件淘汰")
shot screening "$(geometry_of "$box")"
focus "$box"
key Return

# 多方案合并: three schemes, kept when at least two of them select a number.
click "${recent[@]}"
key Up
key Return
merge=$(window_of "多方案合并")
eval "$(xdotool getwindowgeometry --shell "$merge")"
for name in A B C; do
  click $((X + 50)) $((Y + 184))
  type_path "打开" "$files/$name.json"
done
click $((X + 65)) $((Y + 213))  # 保留被 (at least)
key ctrl+a
xdotool type 2
click $((X + 110)) $((Y + 242))  # 随机种子
key ctrl+a
xdotool type 1
click $((X + 423)) $((Y + 242))  # 合并
shot merge "$(geometry_of "$merge")"
focus "$merge"
key Escape

# 历史回测: the draws imported, the backtest, its details.
open_scheme backtest
click "${tab_history[@]}"
click "${history_import[@]}"
type_path "打开" "$files/draws-3d.txt"
box=$(window_of "导入开奖")
shot import-draws "$(geometry_of "$box")"
focus "$box"
key Return
settle 1
shot history 770x825+510+180 128
click "${history_details[@]}"
shot history-details 770x415+510+180

# 对奖: the result kept in the 大底 box against the last 10 draws.
focus "$main"
key F5
key ctrl+k
click "${tab_history[@]}"
click "${history_check[@]}"
check=$(window_of "对奖")
eval "$(xdotool getwindowgeometry --shell "$check")"
click $((X + 405)) $((Y + 82))  # 最近 … 期
key ctrl+a
xdotool type 10
click $((X + 523)) $((Y + 82))  # 对奖
shot prize-check "$(geometry_of "$check")"
focus "$check"
key Escape

# 走势图, 今日信息, 产品展区 (本地下载 asks the stand-in), the tutorial menu.
click "${tab_trend[@]}" 1.5
shot trend 770x825+510+180 128
click "${tab_daily[@]}"
shot daily 770x415+510+180
click "${tab_products[@]}"
click "${local_download[@]}" 2
shot products 758x780+510+183 128
click "${tutorial[@]}"
shot tutorial-menu 360x140+280+0
key Escape
echo "manual-pictures: $(ls "$out" | wc -l) pictures, $(du -cb "$out"/*.png | tail -1 | cut -f1) bytes"
