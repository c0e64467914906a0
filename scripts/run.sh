#!/usr/bin/env bash
# Installs what is missing, builds numsieve and starts it together with the
# vendor stand-in (vendor/numsieve-vendor.sh) on 127.0.0.1, so that the pages
# " 今日信息 " and " 产品展区 ", the tutorial menu and the update check all
# have a server to talk to. The stand-in stops when the program ends.
#
#   NUMSIEVE_NO_VENDOR=1 scripts/run.sh   start the program alone
#   NUMSIEVE_NO_BUILD=1 scripts/run.sh    use the program already built in build/
#
# This machine's secrets (the daily file's password, the installers' signing
# key) are made by scripts/vendor-keys.sh into files of mode 0600:
#   $XDG_CONFIG_HOME/numsieve/vendor.conf     the stand-in's (secret key)
#   $XDG_CONFIG_HOME/numsieve/numsieve.conf   the program's settings: vendor_host,
#                                             daily_file_password, update_public_key
# Where the program has no daily file yet, one of the day before is put
# beside it (as an installer ships one), so the first run fetches today's a
# few seconds after the main window opens. The stand-in publishes its draw
# lists up to yesterday (numsieve-vendor.sh writes them at start), so that
# same first check seeds the history store, and each later day adds a draw.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${NUMSIEVE_NO_BUILD:-0}" != 1 ]; then
  bash scripts/install-deps.sh
  # only what it starts: the program and the daily-file tool the stand-in uses
  bash scripts/build.sh numsieve numsieve-daynews
fi

program=build/app/numsieve
daynews_tool=build/online/numsieve-daynews
config_dir="${XDG_CONFIG_HOME:-$HOME/.config}/numsieve"
site="${XDG_DATA_HOME:-$HOME/.local/share}/numsieve/vendor-site"
made_site=""
if [ "$(id -u)" = 0 ]; then
  # Started by root, nginx's worker runs as nobody, which cannot enter root's
  # home: the site goes into a fresh folder under /tmp that everyone may
  # read (and only root may write), removed again when the program ends.
  site=$(mktemp -d "${TMPDIR:-/tmp}/numsieve-vendor-site.XXXXXX")
  chmod 755 "$site"
  made_site=$site
fi
cleanup() {
  bash vendor/numsieve-vendor.sh stop --root "$site" >/dev/null 2>&1 || true
  if [ -n "$made_site" ]; then rm -rf -- "$made_site"; fi
}

run_program() {
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "numsieve: no display found (DISPLAY is not set); starting it on a virtual X server." >&2
    echo "numsieve: set DISPLAY to an X server to see the window." >&2
    xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
  else
    "$program" "$@"
  fi
}

if [ "${NUMSIEVE_NO_VENDOR:-0}" = 1 ] || [ ! -x "$daynews_tool" ]; then
  if [ -n "$made_site" ]; then rmdir -- "$made_site"; fi
  run_program "$@"
  exit $?
fi

mkdir -p "$config_dir" "$site"
chmod 700 "$config_dir"
vendor_conf="$config_dir/vendor.conf"
program_conf="$config_dir/numsieve.conf"
# Both files: password and key pair made once per machine, then reused.
bash scripts/vendor-keys.sh --vendor "$vendor_conf" --program "$program_conf"

# The first free port from 18080 on.
port=18080
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
  port=$((port + 1))
  [ "$port" -le 18180 ] || { echo "numsieve: no free port for the vendor stand-in" >&2; exit 1; }
done

# The program asks this stand-in (the other lines of its settings stay).
tmp="$program_conf.tmp.$$"
(umask 077 && { grep -v '^[[:space:]]*vendor_host[[:space:]]*=' "$program_conf" || true; \
                echo "vendor_host=127.0.0.1:$port"; } > "$tmp")
mv "$tmp" "$program_conf"
chmod 600 "$program_conf"

bash vendor/numsieve-vendor.sh stop --root "$site" >/dev/null 2>&1 || true
trap cleanup EXIT INT TERM  # also when the start fails: a fresh site folder goes
bash vendor/numsieve-vendor.sh start --root "$site" --port "$port" --background \
  --daynews-tool "$daynews_tool" --settings "$vendor_conf" >/dev/null

# No daily file beside the program yet: the one of the day before, as an
# installer would ship it.
stored="$(dirname "$program")/daynews.dat"
if [ ! -f "$stored" ]; then
  yesterday=$(date -d yesterday +%F)
  description=$(mktemp)
  cat > "$description" <<DESC
提供者=张三-李四-王五
下载地址=http://127.0.0.1:$port/qmtsoft/3dqmtsetup.jpg
体彩公告=欢迎使用数码精筛，今日推荐稍后自动更新-$(date -d yesterday +%Y/%m/%d)
排3日期=$yesterday
排3胆=3 8
排3大底=138 238 338
排3视频=
F3D日期=$yesterday
F3D胆=1 6
F3D大底=016 116 216
F3D视频=
新版本号=V3.63
DESC
  "$daynews_tool" --settings "$program_conf" --out "$stored" "$description" || true
  rm -f "$description"
fi

status=0
run_program "$@" || status=$?
exit "$status"
