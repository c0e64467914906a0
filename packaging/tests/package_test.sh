#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION MAINTAINER
# Makes the Debian package from the built Release tree (cpack, into a scratch
# folder), reads its control files, runs lintian on it, and installs,
# edits, reinstalls, upgrades, removes and purges it with dpkg in a scratch
# root: its own database and file tree (--root), so the machine's packages,
# its dpkg log and its /etc stay as they were (checked at the end).
set -euo pipefail
build=$1
version=$2
maintainer=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg dpkg-deb dpkg-parsechangelog lintian; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
# dpkg looks for these on PATH before it changes anything.
export PATH="$PATH:/usr/sbin:/sbin"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/numsieve-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
conf=etc/xdg/numsieve/numsieve.conf

# What must be the same afterwards: the machine's package database and log,
# and its own copy of the settings file (if any).
machine_state() {
  md5sum /var/lib/dpkg/status
  stat -c '%n %s %Y' /var/log/dpkg.log 2>/dev/null || true
  md5sum "/$conf" 2>/dev/null || echo "no /$conf"
}
machine_state >"$scratch/machine.before"

# --- the package -----------------------------------------------------------
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log" >&2
  fail "cpack -G DEB"
}
deb=$(ls "$scratch"/cpack/*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

dpkg-deb -e "$deb" "$scratch/control"
# No maintainer scripts: nothing runs at install time, which is also why a
# scratch root is a faithful install (no script could reach outside it).
[ "$(ls "$scratch/control" | tr '\n' ' ')" = "conffiles control md5sums " ] ||
  fail "control files: $(ls "$scratch/control" | tr '\n' ' ')"
[ "$(cat "$scratch/control/conffiles")" = "/$conf" ] || fail "conffiles: $(cat "$scratch/control/conffiles")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = numsieve ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer), not $maintainer"
# The libraries opened on first use are no link dependency: named by hand.
for dep in libcurl4 libsqlcipher0 libsodium23 libxlsxwriter4 libxrandr2 libqt6widgets6; do
  field Depends | tr ',' '\n' | grep -q "^ *$dep\b" || fail "Depends does not name $dep: $(field Depends)"
done

# md5sums lists every file of the package with its digest.
dpkg-deb -x "$deb" "$scratch/data"
(cd "$scratch/data" && md5sum --quiet -c "$scratch/control/md5sums") || fail "md5sums do not match the files"
files=$(cd "$scratch/data" && find . -type f | wc -l)
[ "$(wc -l <"$scratch/control/md5sums")" -eq "$files" ] || fail "md5sums lists $(wc -l <"$scratch/control/md5sums") of $files files"

# The documents lintian asks for, in the forms it asks for.
doc=$scratch/data/usr/share/doc/numsieve
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
gzip -dc "$doc/changelog.gz" >"$scratch/changelog"
dpkg-parsechangelog -l "$scratch/changelog" >"$scratch/changelog.fields" || fail "changelog.gz does not parse"
grep -qx "Version: $version" "$scratch/changelog.fields" || fail "changelog's newest entry is not $version"
grep -qxF "Maintainer: $maintainer" "$scratch/changelog.fields" || fail "changelog not signed by $maintainer"
for program in "$scratch"/data/usr/bin/*; do
  page=$scratch/data/usr/share/man/man1/$(basename "$program").1.gz
  gzip -t "$page" 2>/dev/null || fail "no manual page for $(basename "$program")"
done

# --- lintian -----------------------------------------------------------------
# Every tag lintian shows, errors, warnings and notes alike, fails the test
# unless it is accepted here with its reason. So do the ones this package
# was made to be free of: no-copyright-file, no-changelog, bogus-mail-host,
# file-in-etc-not-marked-as-conffile, unknown-control-file, no-manual-page and
# the hardening-no-* notes (PIE, RELRO, BIND_NOW, fortified functions).
accepted=(
  # The compiler's and the linker's names in .comment (some hundred bytes):
  # CPack strips with plain strip, which keeps that section.
  binary-has-unneeded-section
  # Short strings built from 8-byte immediates at -O3 read as words cut in
  # two ("databas" + "e") to the strings lintian scans.
  spelling-error-in-binary
)
status=0
lintian --display-info --fail-on none "$deb" >"$scratch/lintian.txt" 2>"$scratch/lintian.err" || status=$?
((status == 0)) || { cat "$scratch/lintian.err" >&2; fail "lintian exited with $status"; }
sed 's/^/lintian: /' "$scratch/lintian.txt"
bad=""
for tag in $(sed -n 's/^[EWI]: numsieve[^:]*: \([^ ]*\).*/\1/p' "$scratch/lintian.txt" | sort -u); do
  ok=0
  for t in "${accepted[@]}"; do [ "$tag" != "$t" ] || ok=1; done
  ((ok)) || bad+=" $tag"
done
[ -z "$bad" ] || fail "lintian tags not accepted:$bad"

# --- dpkg in a scratch root ------------------------------------------------
root=$scratch/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# --force-depends: the scratch database knows none of the dependencies;
# --force-not-root: the test may run as any user.
run_dpkg() {
  dpkg --root="$root" --log="$root/var/log/dpkg.log" --force-depends --force-not-root "$@" \
    </dev/null >>"$scratch/dpkg.log" 2>&1 || {
    cat "$scratch/dpkg.log" >&2
    fail "dpkg $*"
  }
}
state() { dpkg-query --root="$root" -W -f='${Version} ${db:Status-Abbrev}' numsieve 2>/dev/null || echo none; }
expect_state() { [ "$(state)" = "$1" ] || fail "$2: the package is \"$(state)\", not \"$1\""; }
expect_conf() { cmp -s "$root/$conf" "$1" || fail "$2: /$conf is not $(basename "$1")"; }
leftovers() { find "$root/etc" -name 'numsieve.conf.dpkg-*' -printf '%f '; }

# A later version of the same package, repacked in the scratch folder;
# with "changed", the settings file it ships differs too.
later_package() {
  local v=$1 changed=${2:-} dir=$scratch/pkg-$1
  dpkg-deb -R "$deb" "$dir"
  sed -i "s/^Version: .*/Version: $v/" "$dir/DEBIAN/control"
  if [ -n "$changed" ]; then
    echo "# A later version's comment." >>"$dir/$conf"
    sed -i "s|^[0-9a-f]*  $conf\$|$(cd "$dir" && md5sum "$conf")|" "$dir/DEBIAN/md5sums"
  fi
  dpkg --compare-versions "$v" gt "$version" || fail "$v is not later than $version"
  dpkg-deb --root-owner-group -Zgzip -b "$dir" "$scratch/numsieve_$v.deb" >/dev/null
  echo "$scratch/numsieve_$v.deb"
}
v2=$version.1
v3=$version.2
deb2=$(later_package "$v2")
deb3=$(later_package "$v3" changed)

shipped=$scratch/data/$conf
run_dpkg -i "$deb"
expect_state "$version ii " "install"
expect_conf "$shipped" "install"
grep -A3 '^Conffiles:' "$root/var/lib/dpkg/status" | grep -qF "/$conf $(md5sum <"$shipped" | cut -d' ' -f1)" ||
  fail "install: dpkg does not record /$conf as a conffile"

# The administrator fills in the vendor's settings (made-up values).
edited=$scratch/edited.conf
cp "$root/$conf" "$edited"
cat >>"$edited" <<'EOF'
vendor_host=vendor.example:8080
daily_file_password=not-a-real-password
update_public_key=00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff
EOF
cp "$edited" "$root/$conf"
dpkg --root="$root" --verify numsieve >"$scratch/verify.txt" || true
grep -qx "??5?????? c /$conf" "$scratch/verify.txt" || fail "dpkg --verify: $(cat "$scratch/verify.txt")"

run_dpkg -i "$deb"
expect_state "$version ii " "reinstall"
expect_conf "$edited" "reinstall"

run_dpkg -i "$deb2"
expect_state "$v2 ii " "upgrade"
expect_conf "$edited" "upgrade"
[ -z "$(leftovers)" ] || fail "upgrade left $(leftovers)"

# A version that ships another settings file: dpkg would ask; the answer
# apt's --force-confold gives (and the default one) keeps the edited file
# and puts the new one beside it.
run_dpkg --force-confold -i "$deb3"
expect_state "$v3 ii " "upgrade with a changed file"
expect_conf "$edited" "upgrade with a changed file"
cmp -s "$root/$conf.dpkg-dist" "$scratch/pkg-$v3/$conf" || fail "the changed file is not beside it as .dpkg-dist"

run_dpkg -r numsieve
expect_state "$v3 rc " "remove"
expect_conf "$edited" "remove"
[ ! -e "$root/usr/bin/numsieve-cli" ] || fail "remove left the programs"

run_dpkg -P numsieve
expect_state "none" "purge"
[ ! -e "$root/etc/xdg/numsieve" ] || fail "purge left $(find "$root/etc/xdg/numsieve")"

machine_state >"$scratch/machine.after"
cmp -s "$scratch/machine.before" "$scratch/machine.after" || {
  diff "$scratch/machine.before" "$scratch/machine.after" >&2
  fail "the machine's dpkg database, log or settings changed"
}
echo "package test passed"
