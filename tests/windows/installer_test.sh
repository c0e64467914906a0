#!/usr/bin/env bash
# The installer as an administrator runs it without a word, under wine in a
# prefix of its own: numsieve-<version>-setup.exe /S installs into Program
# Files with the Start-menu entries and the .numsieve file type; the
# installed programs run from there on their own DLLs (the command line's
# report equals the Linux numsieve-cli's; the window starts in the installed
# layout, its files in the user's folders); uninstall.exe /S removes all of
# that and leaves the player's files.
#
# Usage: installer_test.sh SETUP.EXE LINUX-NUMSIEVE-CLI EXAMPLE-SCHEME WORK-FOLDER
# Exit status 77 (skipped) when Xvfb or the Linux CLI is missing.
set -euo pipefail
setup=$1 linux_cli=$2 example=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/../../scripts/wine-run.sh
wine=${NUMSIEVE_WINE:-/usr/lib/wine/wine64}

command -v Xvfb >/dev/null || { echo "skipped: Xvfb is missing"; exit 77; }
[ -f "$setup" ] || { echo "skipped: no $setup (build the target numsieve_installer)"; exit 77; }
[ -x "$linux_cli" ] || { echo "skipped: no Linux numsieve-cli at $linux_cli"; exit 77; }

mkdir -p "$work"
work=$(cd "$work" && pwd)
xvfb_pid=
finish() {
  WINEPREFIX=$work/wine /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}
trap finish EXIT
# The display first: wine's desktop process starts with the first program
# of the prefix and keeps the display it found.
. "$here/display.sh"
start_display "$work" || { echo "FAIL: no free display for Xvfb"; exit 1; }

# A fresh prefix each time: nothing of an earlier installation.
rm -rf "$work/wine" "$work/wine.lock"
export NUMSIEVE_WINEPREFIX=$work/wine
"$runner" --init "$work"
export WINEPREFIX=$NUMSIEVE_WINEPREFIX WINEDEBUG=-all
drive=$WINEPREFIX/drive_c
program="$drive/Program Files/numsieve"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/明策通数码精筛"
roaming="$drive/users/$(whoami)/AppData/Roaming/numsieve"

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
registry() {  # the key's values, nothing when it is not there
  local out
  out=$("$wine" reg query "$1" 2>/dev/null) && printf '%s\n' "$out" | tr -d '\r'
  return 0
}

# Silent install; the installer's own process ends before its files settle,
# so everything in the prefix is waited for.
"$wine" "$(printf 'Z:%s' "$(realpath "$setup" | tr / '\\')")" /S
/usr/lib/wine/wineserver -w
for f in numsieve.exe numsieve-cli.exe uninstall.exe Qt6Core.dll Qt6Widgets.dll libcurl.dll \
  libsqlcipher-0.dll libsodium-23.dll libstdc++-6.dll qt.conf plugins/platforms/qwindows.dll \
  translations/qtbase_zh_CN.qm examples/example-scheme.json docs/README.md; do
  check "installed $f" test -f "$program/$f"
done
check "Start-menu entry" test -f "$menu/明策通数码精筛.lnk"
check "Start-menu uninstaller" test -f "$menu/卸载明策通数码精筛.lnk"
check ".numsieve is a scheme" grep -q 'numsieve.scheme' <(registry 'HKCR\.numsieve')
check "a scheme opens in numsieve.exe" grep -qF '"C:\Program Files\numsieve\numsieve.exe" "%1"' \
  <(registry 'HKCR\numsieve.scheme\shell\open\command')
check "listed in Apps & features" grep -q 'DisplayVersion.*3.63' \
  <(registry 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\numsieve')

# The installed programs on their own DLLs (no WINEPATH).
unset WINEPATH
"$wine" 'C:\Program Files\numsieve\numsieve-cli.exe' run \
  'C:\Program Files\numsieve\examples\example-scheme.json' >"$work/installed-cli.txt"
"$linux_cli" run "$example" >"$work/linux-cli.txt"
check "the installed numsieve-cli prints the Linux report" cmp -s "$work/installed-cli.txt" \
  "$work/linux-cli.txt"
timeout 120 "$wine" 'C:\Program Files\numsieve\numsieve.exe' --start-check \
  >"$work/start-check.txt" 2>"$work/start-check.err" || true
tr -d '\r' <"$work/start-check.txt" >"$work/start-check.lf"
check "the installed window starts" grep -q '^welcome window shown: 明策通数码精筛' "$work/start-check.lf"
check "it runs as installed" grep -qx 'layout: installed' "$work/start-check.lf"
check "its data in the roaming application data" \
  grep -qx 'data: C:\\users\\.*\\AppData\\Roaming\\numsieve' "$work/start-check.lf"

# The player's files: in the data folder, and one put in the program's folder.
mkdir -p "$roaming"
echo "开奖记录" >"$roaming/history.db"
echo "我的笔记" >"$program/我的笔记.txt"
"$wine" 'C:\Program Files\numsieve\uninstall.exe' /S
/usr/lib/wine/wineserver -w
for f in numsieve.exe uninstall.exe Qt6Core.dll plugins/platforms/qwindows.dll docs/README.md; do
  check "removed $f" test ! -e "$program/$f"
done
check "Start-menu folder removed" test ! -e "$menu"
check "file type removed" test -z "$(registry 'HKCR\numsieve.scheme')"
check "no longer in Apps & features" \
  test -z "$(registry 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\numsieve')"
check "the player's data stays" test -f "$roaming/history.db"
check "the player's file in the program's folder stays" test -f "$program/我的笔记.txt"
((failures == 0)) || { echo "$failures checks failed"; exit 1; }
echo "installed, run and removed; the player's files kept"
