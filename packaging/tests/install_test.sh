#!/usr/bin/env bash
# install_test.sh BUILD_DIR TEST_DIR [BUILT_NUMSIEVE]
# Installs the build into a scratch prefix, then runs the installed programs
# the way a user would: numsieve-cli on the shipped example scheme, numsieve
# on the offscreen platform until its welcome window is up. Also checks that
# the program run from the build tree still keeps its files beside itself.
set -euo pipefail
build=$1
here=$2
built_gui=${3:-}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/numsieve-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
  cat "$scratch/install.log" >&2
  fail "cmake --install"
}

expect_file() { [ -s "$prefix/$1" ] || fail "not installed: $1"; }
expect_file bin/numsieve-cli
expect_file share/man/man1/numsieve-cli.1.gz
expect_file share/numsieve/examples/example-scheme.json
expect_file share/doc/numsieve/scheme-format.md
expect_file share/doc/numsieve/copyright
expect_file share/doc/numsieve/changelog.gz
gzip -t "$prefix/share/doc/numsieve/changelog.gz" || fail "changelog.gz is not a valid gzip file"
expect_file share/doc/numsieve/manual/index.html
# The vendor's settings for every user, readable by all, read before the user's.
expect_file etc/xdg/numsieve/numsieve.conf
[ "$(stat -c %a "$prefix/etc/xdg/numsieve/numsieve.conf")" = 644 ] || fail "vendor settings are not mode 644"
gzip -t "$prefix/share/man/man1/numsieve-cli.1.gz" || fail "manual page is not a valid gzip file"

# numsieve-cli from the prefix, on the example of the scheme format.
# The shipped file is the example printed in the description of the format.
sed -n '/^## Example/,/^## /p' "$prefix/share/doc/numsieve/scheme-format.md" | sed -n '/^{/,/^}/p' |
  cmp - "$prefix/share/numsieve/examples/example-scheme.json" || fail "example-scheme.json differs from scheme-format.md"
"$prefix/bin/numsieve-cli" run "$prefix/share/numsieve/examples/example-scheme.json" >"$scratch/report.txt" ||
  fail "numsieve-cli run on the example exited with $?"
cmp "$scratch/report.txt" "$here/example-report.txt" || fail "report of the example differs"
[ "$("$prefix/bin/numsieve-cli" --version)" = "numsieve-cli V3.63" ] || fail "numsieve-cli --version"
# Through a file: grep -q stops reading at its first match, and a help text
# longer than one pipe write would then end the program by SIGPIPE.
"$prefix/bin/numsieve-cli" --help >"$scratch/help.txt" || fail "numsieve-cli --help exited with $?"
grep -q -- "--version" "$scratch/help.txt" || fail "--help does not name --version"

if [ -z "$built_gui" ]; then
  echo "no GUI in this build: numsieve not checked"
  exit 0
fi

expect_file bin/numsieve
expect_file bin/numsieve-daynews
for page in numsieve numsieve-daynews; do
  expect_file share/man/man1/$page.1.gz
  gzip -t "$prefix/share/man/man1/$page.1.gz" || fail "manual page of $page is not a valid gzip file"
done
expect_file share/applications/numsieve.desktop
expect_file share/icons/hicolor/scalable/apps/numsieve.svg
# The scheme files' type and its icon (the program's picture again).
expect_file share/mime/packages/numsieve.xml
expect_file share/icons/hicolor/scalable/mimetypes/application-x-numsieve-scheme.svg
for size in 16 22 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/numsieve.png
  expect_file "$png"
  cmp -s "$prefix/$png" "$prefix/share/icons/hicolor/${size}x${size}/mimetypes/application-x-numsieve-scheme.png" ||
    fail "no ${size}x${size} icon of the scheme files' type"
  # PNG header: width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$prefix/$png" | tr -s ' ' | sed 's/^ //')
  [ "$dims" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "$png is not ${size}x${size} ($dims)"
done
[ "$("$prefix/bin/numsieve" --version)" = "numsieve V3.63" ] || fail "numsieve --version"

# The installed program, started by a user with an empty home folder.
home=$scratch/home
mkdir -p "$home"
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$prefix/bin/numsieve" --start-check >"$scratch/start.txt" 2>"$scratch/start.err" || {
  cat "$scratch/start.err" >&2
  fail "installed numsieve did not show its welcome window"
}
cat "$scratch/start.txt"
expect_line() { grep -qxF -- "$1" "$scratch/start.txt" || fail "installed numsieve: no line \"$1\""; }
expect_line "welcome window shown: 明策通数码精筛"
expect_line "layout: installed"
expect_line "resources: $prefix/share/numsieve"
expect_line "data: $home/.local/share/numsieve"
expect_line "downloads: $home/Downloads"
expect_line "documents: $home"
expect_line "manual: $prefix/share/doc/numsieve/manual"
[ -d "$home/.local/share/numsieve" ] || fail "the data folder was not made"
# The welcome pictures are kept for the next start, in the cache folder.
[ -s "$home/.cache/numsieve/welcome-pictures" ] || fail "the welcome pictures were not kept"
[ -z "$(find "$prefix" -newer "$scratch/install.log" -type f)" ] || fail "the installed program wrote into its prefix"

# The same program run from the build tree keeps everything in its folder.
built_dir=$(cd "$(dirname "$built_gui")" && pwd -P)
env HOME="$home" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$built_gui" --start-check >"$scratch/built.txt" 2>/dev/null || fail "built numsieve did not start"
grep -qxF "layout: program folder" "$scratch/built.txt" || fail "build tree not run from its own folder"
grep -qxF "data: $built_dir" "$scratch/built.txt" || fail "build tree keeps daynews.dat elsewhere"
grep -qxF "manual: $built_dir/manual" "$scratch/built.txt" && [ -s "$built_dir/manual/index.html" ] ||
  fail "no manual beside the built program"
echo "install test passed"
