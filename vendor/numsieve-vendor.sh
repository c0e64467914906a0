#!/usr/bin/env bash
# Stand-in for the vendor's web server: nginx on 127.0.0.1 serving a generated
# site that answers every request the program sends:
#   /qmtdata/<m>-<d>daynews.jpg  today's daily file (other days: a 404 page
#                                that says "系统找不到指定的文件", in GBK),
#                                its Ed25519 signature beside it as .sig
#   /qmtsoft/*.jpg               the four product installers and the two new
#                                installers of the program (random bytes, or
#                                the Windows installer of --program-installer), with
#                                Range support (206, Content-Range, 416)
#   /qmtsoft/<e>_<arch>.deb      the program's update for Debian-based systems,
#                                per edition (vkrxh, qmtxh), for this machine's
#                                architecture: the package of --deb, or a small
#                                package of the stand-in's own
#   /qmtsoft/*.jpg.manifest      the signed description of each (edition,
#                                version, file, length, SHA-256, expiry)
#   /qmtsoft/*.jpg.manifest.sig  its Ed25519 signature (64 bytes)
#   /qmtsoft/*.jpg.sig           the Ed25519 signature of each installer's bytes
#   /qmtdata/draws-3d.txt        the published draw lists of 福彩3D and 排列3 (GBK
#   /qmtdata/draws-pl3.txt       text, "# numsieve draws 3d|pl3" first, then one
#                                draw a line), one draw more each day;
#                                nginx answers If-None-Match / If-Modified-Since
#                                with 304 while a list is unchanged; each with
#                                its Ed25519 signature beside it as .sig
#
# usage:
#   numsieve-vendor.sh start --root DIR [--port N] [--background]
#                      [--daynews-tool BIN] [--settings FILE] [--today YYYY-MM-DD]
#                      [--program-installer SETUP.EXE] [--deb FILE]
#   numsieve-vendor.sh draws --root DIR [--today YYYY-MM-DD]
#   numsieve-vendor.sh stop --root DIR
#
# start   generates the site under DIR (installers are kept across restarts,
#         the daily file is rewritten) and runs nginx. In the foreground the
#         script becomes nginx; with --background it returns once the port
#         answers and prints "pid=<pid>". Port default 18080.
#         --daynews-tool is numsieve-daynews (default: found on PATH).
#         --settings is the stand-in's own settings file, made by
#         scripts/vendor-keys.sh: daily_file_password (the daily file's key)
#         and signing_key (the secret key that signs the installers'
#         manifests, the daily file and the draw lists);
#         without it, DIR/vendor.conf is made with fresh keys. DIR/numsieve.conf
#         (mode 0600) is written for clients of this server: vendor_host,
#         daily_file_password and update_public_key.
#         --today also ends the draw lists (the draws of the days before it).
#         --program-installer publishes SETUP.EXE (the Windows build's
#         numsieve-<version>-setup.exe) as the new installer of both
#         editions, vkrxhsetup.jpg and qmtxhsetup.jpg, signed like the others,
#         instead of random bytes: the update the Windows program downloads,
#         verifies and starts.
#         --deb is the Debian package published as the program's update (the
#         one cpack makes, say); without it the stand-in builds
#         numsieve-stand-in, which installs nothing but a note, so that
#         trying the update against the stand-in replaces no real program.
# draws   writes the draw lists again as of --today (default: the real date),
#         while the server runs or not: a list that gains a draw is replaced
#         (new ETag and Last-Modified) and signed anew, an unchanged one is
#         left as it is. It signs with the key the last start used.
# stop    ends the nginx started for DIR by its own pid.
set -euo pipefail

die() { echo "numsieve-vendor: $*" >&2; exit 1; }

cmd=${1:-}
[ -n "$cmd" ] || die "usage: $0 start|stop --root DIR [...]"
shift
root="" port=18080 background=0 tool="" settings="" today="" program_installer="" deb=""
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --background) background=1; shift ;;
    --daynews-tool) tool=$2; shift 2 ;;
    --settings) settings=$2; shift 2 ;;
    --today) today=$2; shift 2 ;;
    --program-installer) program_installer=$2; shift 2 ;;
    --deb) deb=$2; shift 2 ;;
    *) die "unknown option $1" ;;
  esac
done
[ -n "$root" ] || die "--root DIR is required"
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || die "bad port '$port'"
mkdir -p "$root"
root=$(cd "$root" && pwd)
pidfile="$root/logs/nginx.pid"

stop_server() {
  [ -s "$pidfile" ] || { echo "numsieve-vendor: not running (no $pidfile)"; return 0; }
  local pid
  pid=$(cat "$pidfile")
  [[ "$pid" =~ ^[0-9]+$ ]] || die "bad pid file $pidfile"
  if kill -0 "$pid" 2>/dev/null; then
    # TERM is nginx's fast shutdown; nothing of a stand-in needs a graceful one.
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      # Ended but not yet reaped (its parent is init, which may take a while).
      [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ] && break
      sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  fi
  rm -f "$pidfile"
}

# Signing with the stand-in's secret Ed25519 key (its seed in the settings
# file): the key lives in a DER file of mode 0600 only while signing.
key_der=""
settings_file_of_site="$root/vendor-settings-path"
load_signing_key() {  # load_signing_key SETTINGS_FILE
  local seed
  seed=$(sed -n 's/^[[:space:]]*signing_key[[:space:]]*=[[:space:]]*//p' "$1" | tail -n 1)
  [[ "$seed" =~ ^[0-9a-f]{64}$ ]] || die "no signing_key in $1"
  mkdir -p "$root/temp"
  key_der="$root/temp/signing-key.der"
  trap 'rm -f "$key_der"' EXIT
  (umask 077 && printf '302e020100300506032b657004220420%s' "$seed" | xxd -r -p > "$key_der")
}
sign() {  # sign FILE OUT: OUT is replaced only when the signature differs
  openssl pkeyutl -sign -rawin -inkey "$key_der" -keyform DER -in "$1" -out "$2.tmp" ||
    { rm -f "$key_der" "$2.tmp"; die "cannot sign $1"; }
  if cmp -s "$2.tmp" "$2"; then rm -f "$2.tmp"; else mv "$2.tmp" "$2"; fi
  chmod a+r "$2"
}

# The published draw lists: one draw a day from $draws_from up to the day
# before TODAY (tonight's draw is not made yet), issue = year and day of the
# year (2026001 is 1 January 2026), numbers from a fixed generator per
# lottery so that every start serves the same past. A list is replaced only
# when its bytes change, so nginx keeps its ETag and Last-Modified and a
# conditional request is answered 304.
draws_from=2025-01-01
write_draw_lists() {  # write_draw_lists HTML_FOLDER TODAY
  local folder=$1 day=$2 days key name salt out
  days=$(( ( $(date -u -d "$day" +%s) - $(date -u -d "$draws_from" +%s) ) / 86400 ))
  mkdir -p "$folder/qmtdata"
  for entry in 3d:福彩3D:7 pl3:排列3:13; do
    IFS=: read -r key name salt <<< "$entry"
    out="$folder/qmtdata/draws-$key.txt"
    {
      # The first line names the lottery: numsieve refuses a list under
      # the other lottery's name.
      printf '# numsieve draws %s\n# %s 开奖号码（测试服务器生成，每天一期）\n期号 日期 开奖号\n' "$key" "$name"
      if [ "$days" -gt 0 ]; then
        seq 0 $((days - 1)) | sed "s/.*/$draws_from +& days/" | date -u -f - '+%Y%j %F' |
          awk -v salt="$salt" '{
            x = ($1 * 31 + salt) % 2147483647
            for (i = 0; i < 3; i++) x = (x * 16807) % 2147483647
            printf "%s %s %03d\n", $1, $2, x % 1000
          }'
      fi
    } | iconv -f UTF-8 -t GBK > "$out.tmp"
    if cmp -s "$out.tmp" "$out"; then rm -f "$out.tmp"; else mv "$out.tmp" "$out"; fi
    chmod a+r "$out"
    # The program merges a list only with the vendor's signature beside it
    # (the same bytes sign the same way, so an unchanged list keeps its .sig).
    sign "$out" "$out.sig"
  done
}

if [ "$cmd" = stop ]; then
  stop_server
  exit 0
fi
if [ "$cmd" = draws ]; then
  [ -n "$today" ] || today=$(date +%F)
  date -d "$today" +%F >/dev/null 2>&1 || die "bad date '$today'"
  [ -s "$settings_file_of_site" ] || die "no site under $root (run start first)"
  load_signing_key "$(cat "$settings_file_of_site")"
  write_draw_lists "$root/html" "$today"
  exit 0
fi
[ "$cmd" = start ] || die "unknown command $cmd"
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || die "nginx is not installed (scripts/install-deps.sh)"
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
if [ -s "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then
  die "already running for $root (pid $(cat "$pidfile"))"
fi

html="$root/html"
mkdir -p "$root/conf" "$root/logs" "$root/temp" "$html/qmtdata" "$html/qmtsoft"

# Installers: any bytes will do; sizes chosen to cover short, odd and
# exact-multiple-of-208-KB files.
declare -A sizes=(
  [3dqmtsetup.jpg]=1000003 [3dvkrsetup.jpg]=638976 [pl3qmtsetup.jpg]=777777
  [pl3vkrsetup.jpg]=123457 [vkrxhsetup.jpg]=500001 [qmtxhsetup.jpg]=400009
)
if [ -n "$program_installer" ]; then
  [ -f "$program_installer" ] || die "no installer $program_installer"
  for name in vkrxhsetup.jpg qmtxhsetup.jpg; do
    cp "$program_installer" "$html/qmtsoft/$name.tmp" && mv "$html/qmtsoft/$name.tmp" "$html/qmtsoft/$name"
    unset "sizes[$name]"
  done
fi
for name in "${!sizes[@]}"; do
  f="$html/qmtsoft/$name"
  if [ ! -f "$f" ] || [ "$(stat -c %s "$f")" -ne "${sizes[$name]}" ]; then
    head -c "${sizes[$name]}" /dev/urandom > "$f.tmp" && mv "$f.tmp" "$f"
  fi
done

# The program's update for Debian-based systems, per edition, named for this
# machine's architecture as the program asks for it (vkrxh_amd64.deb).
build_stand_in_deb() {  # build_stand_in_deb OUT EDITION_FILE
  local out=$1 base=$2 tree
  tree=$(mktemp -d "$root/temp/deb.XXXXXX")
  mkdir -p "$tree/DEBIAN" "$tree/usr/share/doc/numsieve-stand-in"
  cat > "$tree/DEBIAN/control" <<CONTROL
Package: numsieve-stand-in
Version: 3.64
Architecture: all
Maintainer: numsieve vendor stand-in <stand-in@numsieve.invalid>
Section: misc
Priority: optional
Description: stand-in for the update of numsieve ($base)
 Published by the vendor stand-in of numsieve's tests as the program's
 update for Debian-based systems. It installs nothing but a note.
CONTROL
  printf 'numsieve-stand-in (%s): the update the vendor stand-in publishes.\n' "$base" \
    > "$tree/usr/share/doc/numsieve-stand-in/README"
  chmod -R u=rwX,go=rX "$tree"
  dpkg-deb --root-owner-group -Zgzip --build "$tree" "$out.tmp" >/dev/null ||
    { rm -rf "$tree" "$out.tmp"; die "dpkg-deb could not build $out"; }
  mv "$out.tmp" "$out"
  rm -rf "$tree"
}
declare -A deb_editions=()
if [ -n "$deb" ]; then
  [ -f "$deb" ] || die "no Debian package $deb"
fi
deb_arch=$(dpkg --print-architecture 2>/dev/null || true)
if [ -n "$deb_arch" ] && command -v dpkg-deb >/dev/null; then
  for entry in vkrxh:明策通 qmtxh:云算子; do
    base=${entry%%:*}
    f="$html/qmtsoft/${base}_${deb_arch}.deb"
    if [ -n "$deb" ]; then
      cp "$deb" "$f.tmp" && mv "$f.tmp" "$f"
    elif [ ! -f "$f" ]; then
      build_stand_in_deb "$f" "$base"
    fi
    deb_editions[$(basename "$f")]=${entry#*:}
  done
else
  echo "numsieve-vendor: no dpkg here; serving no Debian package of the program" >&2
fi

# The day's video tutorials the daily file names.
mkdir -p "$html/video"
for v in pl3:排列3 f3d:福彩3D; do
  printf '<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s今日教程</title></head><body><h1>%s今日教程</h1><p>本站为测试服务器：这里是当日视频教程的位置。</p></body></html>\n' \
    "${v#*:}" "${v#*:}" > "$html/video/${v%%:*}.html"
done

# The not-found page in GBK, as the vendor's Windows server words it.
printf '<html><head><title>404</title></head><body>HTTP 404: 系统找不到指定的文件。</body></html>\n' |
  iconv -f UTF-8 -t GBK > "$html/404.html"

# Secrets of this machine (never part of the project's files).
keys_script="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/scripts/vendor-keys.sh"
[ -f "$keys_script" ] || die "missing $keys_script"
if [ -z "$settings" ]; then
  settings="$root/vendor.conf"
else
  [ -f "$settings" ] || die "no settings file $settings (make one with scripts/vendor-keys.sh --vendor FILE)"
fi
# Settings for clients of this server.
echo "vendor_host=127.0.0.1:$port" > "$root/numsieve.conf"
bash "$keys_script" --vendor "$settings" --program "$root/numsieve.conf"
chmod 600 "$root/numsieve.conf"
settings=$(cd "$(dirname "$settings")" && pwd)/$(basename "$settings")
echo "$settings" > "$settings_file_of_site"
load_signing_key "$settings"

# Every installer is described by a signed manifest (the program accepts an
# installer only through it): <name>.manifest names the edition or product,
# the version, the file, its length, its SHA-256 and the last day it may be
# used; <name>.manifest.sig is its Ed25519 signature. <name>.sig (over the
# installer's bytes) is kept for older clients.
declare -A editions=(
  [3dqmtsetup.jpg]=福彩3D云算子 [3dvkrsetup.jpg]=福彩3D明策通 [pl3qmtsetup.jpg]=排列3云算子
  [pl3vkrsetup.jpg]=排列3明策通 [vkrxhsetup.jpg]=明策通 [qmtxhsetup.jpg]=云算子
)
declare -A versions=(
  [3dqmtsetup.jpg]=V1.0 [3dvkrsetup.jpg]=V1.0 [pl3qmtsetup.jpg]=V1.0 [pl3vkrsetup.jpg]=V1.0
  [vkrxhsetup.jpg]=V3.64 [qmtxhsetup.jpg]=V3.64
)
# Thirty days from the real date (not --today, which only dates the daily file).
for name in "${!deb_editions[@]}"; do
  editions[$name]=${deb_editions[$name]}
  versions[$name]=V3.64
done
manifest_expires=$(date -d "+30 days" +%F)
for f in "$html"/qmtsoft/*.jpg "$html"/qmtsoft/*.deb; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  sign "$f" "$f.sig"
  [ -n "${editions[$name]:-}" ] || continue
  printf 'numsieve-manifest 1\nedition=%s\nversion=%s\nfile=%s\nlength=%s\nsha256=%s\nexpires=%s\n' \
    "${editions[$name]}" "${versions[$name]}" "$name" "$(stat -c %s "$f")" \
    "$(sha256sum "$f" | cut -d' ' -f1)" "$manifest_expires" > "$f.manifest.tmp"
  mv "$f.manifest.tmp" "$f.manifest"
  sign "$f.manifest" "$f.manifest.sig"
done

# Today's daily file and the draw lists up to yesterday.
[ -n "$today" ] || today=$(date +%F)
write_draw_lists "$html" "$today"
day_name="$(date -d "$today" +%-m-%-d)daynews.jpg"
later=$(date -d "$today +7 days" +%Y/%m/%d)
rm -f "$html"/qmtdata/*daynews.jpg "$html"/qmtdata/*daynews.jpg.sig
if [ -z "$tool" ]; then tool=$(command -v numsieve-daynews || true); fi
if [ -n "$tool" ]; then
  [ -x "$tool" ] || die "not executable: $tool"
  desc="$root/daynews-description.txt"
  cat > "$desc" <<DESC
# The day's information served by the stand-in.
提供者=张三-李四-王五
下载地址=http://127.0.0.1:$port/qmtsoft/3dqmtsetup.jpg##http://127.0.0.1:$port/qmtsoft/pl3qmtsetup.jpg&q7w8
体彩公告=本站为测试服务器，数据仅供演示-$later
排3日期=$today
排3胆=2 5
排3大底=125 225 325 425
排3视频=http://127.0.0.1:$port/video/pl3.html
F3D日期=$today
F3D胆=0 9
F3D大底=009 019 029
F3D视频=http://127.0.0.1:$port/video/f3d.html
新版本号=V3.64
DESC
  # The publisher signs the file it writes ($day_name.sig beside it).
  "$tool" --settings "$root/numsieve.conf" --signing-key "$settings" \
    --out "$html/qmtdata/$day_name" "$desc" || die "numsieve-daynews failed"
else
  echo "numsieve-vendor: numsieve-daynews not found; serving no daily file" >&2
fi
# Everything is signed: the secret key leaves the disk before nginx starts
# (in the foreground the script becomes nginx, and no exit trap runs).
rm -f "$key_der"

cat > "$root/conf/nginx.conf" <<CONF
worker_processes 1;
pid $pidfile;
error_log $root/logs/error.log;
daemon off;
events { worker_connections 64; }
http {
  # The combined format plus the connection's serial number and its request
  # count, to see how many requests one kept-alive connection carried.
  log_format numsieve '\$remote_addr - \$remote_user [\$time_local] "\$request" \$status \$body_bytes_sent '
                      '"\$http_referer" "\$http_user_agent" conn=\$connection req=\$connection_requests';
  access_log $root/logs/access.log numsieve;
  client_body_temp_path $root/temp/client;
  proxy_temp_path $root/temp/proxy;
  fastcgi_temp_path $root/temp/fastcgi;
  uwsgi_temp_path $root/temp/uwsgi;
  scgi_temp_path $root/temp/scgi;
  default_type application/octet-stream;
  # Only the video pages are shown by a browser; everything else is bytes.
  types { text/html html; text/plain txt; }
  sendfile on;
  server {
    listen 127.0.0.1:$port;
    root $html;
    error_page 404 /404.html;
    location = /404.html { internal; types {} default_type text/html; charset gbk; }
    # The draw lists are GBK text.
    location ~ ^/qmtdata/draws-[a-z0-9]+[.]txt$ { charset gbk; }
  }
}
CONF

# nginx's workers run as nobody when started by root: the site must be
# world-readable.
chmod -R a+rX "$html"
chmod a+x "$root"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null &&
   ! setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$html/404.html" 2>/dev/null; then
  # Every answer would be 403: refuse to start rather than seem to work.
  die "nobody (nginx's worker when root starts it) cannot reach $html: a parent folder is closed; give --root a folder everyone may enter, e.g. one made by mktemp -d under /tmp and chmod 755"
fi

if [ "$background" = 0 ]; then
  exec "$nginx_bin" -p "$root/" -c conf/nginx.conf -e "$root/logs/error.log"
fi

# Detached from our output, so that a caller reading it sees its end.
"$nginx_bin" -p "$root/" -c conf/nginx.conf -e "$root/logs/error.log" </dev/null >>"$root/logs/nginx.out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    cat "$root/logs/error.log" >&2 || true
    die "nginx did not start"
  fi
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "pid=$pid"
    exit 0
  fi
  sleep 0.1
done
kill -QUIT "$pid" 2>/dev/null || true
die "nginx did not open port $port"
