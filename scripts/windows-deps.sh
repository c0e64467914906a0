#!/usr/bin/env bash
# Builds the libraries the Windows build of numsieve needs, from Debian's own
# source packages, with Debian's MinGW-w64 (cmake/toolchain-mingw64.cmake),
# into a cache folder outside the tree that later runs reuse:
#
#   qtbase       Qt Core, Gui, Widgets, Network, PrintSupport, Test and the
#                windows and offscreen platforms (qt6-base)
#   libsodium    the installer signatures (libsodium)
#   sqlcipher    SQLCipher (the daily file, the history store) on LibTomCrypt
#                (sqlcipher, libtomcrypt)
#   googletest   the test programs (the googletest package's sources)
#   benchmark    the benchmark programs (benchmark)
#   json         nlohmann/json, headers only (nlohmann-json3)
#   xlsxwriter   libxlsxwriter for the XLSX tables, on a static zlib
#                (libxlsxwriter, zlib)
#   curl         libcurl for HTTP, TLS through the system's Schannel (curl)
#                (docs/decisions/0028-windows-build.md says why not WinHTTP)
#
# Each library goes into a folder of its own named by its source package's
# version and a digest of the steps that build it
# (<cache>/<name>/<package>_<version>-<digest>/); a library whose folder is
# complete is not built again, and a new version or a changed step builds it
# afresh. The sources come through a private apt configuration (deb-src lines
# for the machine's own archive and suites), which changes nothing of the
# machine's apt. <cache>/deps.cmake names the folders for the toolchain file.
#
# Usage: scripts/windows-deps.sh [--jobs N] [NAME...]
#   NAME...                only these libraries (deps.cmake is left as it is)
#   NUMSIEVE_WINDOWS_DEPS  the cache folder ($XDG_CACHE_HOME/numsieve-windows,
#                          ~/.cache/numsieve-windows when unset)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
only=()
while (($#)); do
  case "$1" in
    --jobs) jobs=$2; shift 2 ;;
    -*) echo "usage: scripts/windows-deps.sh [--jobs N] [NAME...]" >&2; exit 2 ;;
    *) only+=("$1"); shift ;;
  esac
done

cache=${NUMSIEVE_WINDOWS_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/numsieve-windows}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
toolchain=$root/cmake/toolchain-mingw64.cmake
host=x86_64-w64-mingw32
export NUMSIEVE_WINDOWS_DEPS=$cache

log() { echo "windows-deps: $*"; }

# --- the sources -------------------------------------------------------------

apt_dir=$cache/apt
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

# deb-src lines for every deb line of the machine (deb822 and one-line forms).
write_source_list() {
  mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local out=$apt_dir/parts/numsieve-src.sources f
  : >"$out.new"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '/^Types:/ { if ($0 ~ /deb([ \t]|$)/) keep = 1 }
         /^[ \t]*$/ { if (keep) print block "\n"; block = ""; keep = 0; next }
         { line = $0; if (line ~ /^Types:/) line = "Types: deb-src"; block = block line "\n" }
         END { if (keep) print block }' "$f" >>"$out.new"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[ \t]*deb[ \t]/deb-src /p' /etc/apt/sources.list >"$apt_dir/parts/numsieve-src.list"
  fi
  mv "$out.new" "$out"
}

apt_ready=0
apt_update() {
  ((apt_ready)) && return 0
  write_source_list
  apt-get "${apt_opts[@]}" -qq update
  apt_ready=1
}

# The version apt would fetch of a source package.
source_version() {
  apt_update
  apt-get "${apt_opts[@]}" -qq source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' \(.*\)\.dsc .*/\1/p" | head -1 | sed "s/^$1_//; s/%2b/+/g; s/%7e/~/g"
}

# Unpacks the source package $1 (with Debian's patches) into $2.
unpack_source() {
  local pkg=$1 dest=$2 dl=$cache/sources/$1
  mkdir -p "$dl"
  (cd "$dl" && apt-get "${apt_opts[@]}" -qq source --download-only "$pkg" >/dev/null)
  local dsc
  dsc=$(ls -1t "$dl"/*.dsc | head -1)
  rm -rf "$dest"
  dpkg-source --no-check -x "$dsc" "$dest" >/dev/null
}

# --- one library -------------------------------------------------------------

prefixes=()

# component NAME PACKAGE VERSION: builds with build_NAME SRC PREFIX unless done.
component() {
  local name=$1 pkg=$2 version=$3 recipe digest key prefix work started
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then return 0; fi
  recipe=$(declare -f "build_$name"; cat "$toolchain")
  digest=$(printf '%s' "$recipe" | sha256sum | cut -c1-10)
  key=${pkg}_${version}-$digest
  prefix=$cache/$name/$key
  prefixes+=("$prefix")
  if [ -f "$prefix/.complete" ]; then
    log "$name: $pkg $version (built before)"
    return 0
  fi
  started=$SECONDS
  log "$name: building $pkg $version"
  work=$cache/work/$name
  rm -rf "$prefix" "$work"
  mkdir -p "$work" "$prefix"
  # A subshell of its own, so that -e stops the recipe at its first failure
  # (inside a test such as `|| ...` bash would ignore it).
  local status=0
  set +e
  (
    set -e
    "build_$name" "$work" "$prefix" "$pkg" "$version"
  ) >"$work.log" 2>&1
  status=$?
  set -e
  if ((status != 0)); then
    log "$name: failed; the last lines of $work.log:"
    tail -30 "$work.log" >&2
    exit 1
  fi
  touch "$prefix/.complete"
  rm -rf "$work"
  # Older builds of the same library go.
  find "$cache/$name" -mindepth 1 -maxdepth 1 ! -name "$key" -exec rm -rf {} +
  log "$name: done in $((SECONDS - started)) s"
}

cross_cmake() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release "$@"
}

# --- the recipes (a change here builds that library again) --------------------

build_qtbase() {
  local work=$1 prefix=$2
  unpack_source "$3" "$work/src"
  # Tablet events need the Wintab header, which MinGW lacks; the program uses
  # none of the modules switched off here. (OpenGL stays: the windows
  # platform plugin of 6.4 does not build without it.)
  cross_cmake -S "$work/src" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_sql_sqlite=OFF -DFEATURE_vulkan=OFF
  cmake --build "$work/build" -j "$jobs"
  cmake --install "$work/build"
}

build_libsodium() {
  local work=$1 prefix=$2
  unpack_source "$3" "$work/src"
  (cd "$work/src" && autoreconf -fi >/dev/null 2>&1 &&
    ./configure --host=$host --prefix="$prefix" --disable-static --enable-shared \
      CC=$host-gcc-posix CFLAGS="-O2" &&
    make -j "$jobs" &&
    make install)
}

build_sqlcipher() {
  local work=$1 prefix=$2 ltc=$work/libtomcrypt
  # LibTomCrypt: the ciphers, digests and key derivation SQLCipher asks of
  # its crypto provider, as a static library inside the SQLCipher DLL.
  unpack_source libtomcrypt "$ltc"
  make -C "$ltc" -j "$jobs" library CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib \
    CFLAGS="-O2"
  # SQLCipher's amalgamation, made on this machine (it is the same C file for
  # every platform), then compiled for Windows.
  unpack_source "$3" "$work/src"
  (cd "$work/src" && ./configure --disable-tcl --with-crypto-lib=none >/dev/null && make sqlite3.c sqlite3.h)
  mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include/sqlcipher"
  $host-gcc-posix -O2 -shared -o "$prefix/bin/libsqlcipher-0.dll" "$work/src/sqlite3.c" \
    -I"$ltc/src/headers" -DSQLITE_HAS_CODEC -DSQLCIPHER_CRYPTO_LIBTOMCRYPT \
    -DSQLITE_TEMP_STORE=2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3 \
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_SECURE_DELETE \
    -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_OMIT_LOAD_EXTENSION \
    "-DSQLITE_API=__declspec(dllexport)" \
    -Wl,--out-implib,"$prefix/lib/libsqlcipher.dll.a" "$ltc/libtomcrypt.a"
  cp "$work/src/sqlite3.h" "$work/src/src/sqlite3ext.h" "$prefix/include/sqlcipher/" 2>/dev/null ||
    cp "$work/src/sqlite3.h" "$prefix/include/sqlcipher/"
  cat >"$prefix/lib/pkgconfig/sqlcipher.pc" <<EOF
prefix=$prefix
Name: SQLCipher
Description: SQLite with encryption (LibTomCrypt)
Version: $(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$work/src/sqlite3.h")
Libs: -L\${prefix}/lib -lsqlcipher
Cflags: -I\${prefix}/include -I\${prefix}/include/sqlcipher -DSQLITE_HAS_CODEC
EOF
}

build_curl() {
  local work=$1 prefix=$2
  unpack_source "$3" "$work/src"
  # HTTP and HTTPS only, TLS through the system's Schannel.
  cross_cmake -S "$work/src" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_USE_SCHANNEL=ON \
    -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF -DCURL_ZLIB=OFF \
    -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF -DUSE_LIBIDN2=OFF -DCURL_DISABLE_LDAP=ON \
    -DHTTP_ONLY=ON -DENABLE_MANUAL=OFF -DCURL_DISABLE_ALTSVC=ON -DCURL_DISABLE_COOKIES=ON
  cmake --build "$work/build" -j "$jobs"
  cmake --install "$work/build"
}

build_googletest() {
  local work=$1 prefix=$2
  cross_cmake -S /usr/src/googletest -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --build "$work/build" -j "$jobs"
  cmake --install "$work/build"
}

build_benchmark() {
  local work=$1 prefix=$2
  unpack_source "$3" "$work/src"
  cross_cmake -S "$work/src" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LIBPFM=OFF -DBENCHMARK_ENABLE_LTO=OFF \
    -DGIT_VERSION="${4%%-*}" -DHAVE_STD_REGEX=1 -DHAVE_STEADY_CLOCK=1
  cmake --build "$work/build" -j "$jobs"
  cmake --install "$work/build"
}

build_xlsxwriter() {
  local work=$1 prefix=$2 z=$work/zlib
  # zlib (the workbook's compression), as a static library inside the DLL.
  mkdir -p "$z"
  unpack_source zlib "$z/src"
  cross_cmake -S "$z/src" -B "$z/build" -DCMAKE_INSTALL_PREFIX="$z/prefix"
  cmake --build "$z/build" -j "$jobs" --target zlibstatic
  mkdir -p "$z/prefix/lib" "$z/prefix/include"
  cp "$z/build/libzlibstatic.a" "$z/prefix/lib/libz.a"
  cp "$z/src/zlib.h" "$z/build/zconf.h" "$z/prefix/include/"
  unpack_source "$3" "$work/src"
  # Built with MinGW the library takes its file names in the ANSI code page
  # (it switches its Windows paths off there); the program hands it UTF-8, as
  # its Windows paths read them (_wfopen, minizip's iowin32), so those are
  # switched on.
  sed -i '/^#ifdef __MINGW32__$/,/^#endif$/d' "$work/src/src/packager.c" "$work/src/src/utility.c"
  sed -i 's/^    if(MSVC)$/    if(WIN32)/' "$work/src/CMakeLists.txt"
  cross_cmake -S "$work/src" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF \
    -DZLIB_ROOT="$z/prefix" -DZLIB_LIBRARY="$z/prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$z/prefix/include"
  cmake --build "$work/build" -j "$jobs"
  cmake --install "$work/build"
}

build_json() {
  local work=$1 prefix=$2
  unpack_source "$3" "$work/src"
  cross_cmake -S "$work/src" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DJSON_BuildTests=OFF -DJSON_Install=ON
  cmake --install "$work/build"
}

# --- all of them --------------------------------------------------------------

for tool in $host-g++-posix /usr/lib/wine/wine64 tclsh dpkg-source; do
  command -v "$tool" >/dev/null || {
    echo "windows-deps: $tool is missing (scripts/install-deps.sh --windows installs it)" >&2
    exit 1
  }
done

started=$SECONDS
googletest_version=$(dpkg-query -W -f='${Version}' googletest)
component json nlohmann-json3 "$(source_version nlohmann-json3)"
component googletest googletest "$googletest_version"
component benchmark benchmark "$(source_version benchmark)"
component libsodium libsodium "$(source_version libsodium)"
component sqlcipher sqlcipher "$(source_version sqlcipher)+ltc$(source_version libtomcrypt)"
component curl curl "$(source_version curl)"
component xlsxwriter libxlsxwriter "$(source_version libxlsxwriter)+z$(source_version zlib)"
component qtbase qt6-base "$(source_version qt6-base)"

if ((${#only[@]})); then
  log "built: ${only[*]} ($((SECONDS - started)) s)"
  exit 0
fi
{
  echo "# Written by scripts/windows-deps.sh: the install folder of each library."
  echo "set(NUMSIEVE_WINDOWS_PREFIXES"
  printf '  "%s"\n' "${prefixes[@]}"
  echo ")"
} >"$cache/deps.cmake.new"
mv "$cache/deps.cmake.new" "$cache/deps.cmake"
rm -rf "$cache/work"
log "all libraries ready in $cache ($((SECONDS - started)) s)"
