#!/usr/bin/env bash
# Runs the libFuzzer programs of fuzz/ (one per kind of outside input).
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
#
# TARGET is scheme_file, base_set_text, digit_box, content_range,
# daily_fields, history_file, check_list, history_store, published_list,
# daily_file_db, manifest, resume_record or list_state (default all); the kept welcome pictures'
# target (welcome_pictures) needs Qt and runs over its corpus as a plain test; SECONDS is the time each target runs (default
# 60). The programs are built with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in their own tree, build-fuzz/. Each run starts
# from the corpus kept in fuzz/corpus/TARGET/ and writes what it finds to
# build-fuzz/corpus/TARGET/ (the tree's corpus is left as it is); a failing
# input is saved under build-fuzz/findings/TARGET/ and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

# clang and its libFuzzer runtime: only this script needs them, so they are
# installed here rather than by install-deps.sh.
install() {
  echo "installing: $*"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$@"
}
command -v clang++ >/dev/null || install clang
if [ ! -e "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
  install "libclang-rt-$major-dev"
fi

all=(scheme_file base_set_text digit_box content_range daily_fields history_file check_list
  history_store published_list daily_file_db manifest resume_record list_state)
target=${1:-all}
seconds=${2:-60}
if [ "$target" = all ]; then
  targets=("${all[@]}")
else
  case " ${all[*]} " in
    *" $target "*) targets=("$target") ;;
    *) echo "unknown target '$target' (one of: ${all[*]})" >&2; exit 2 ;;
  esac
fi

build=$root/build-fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DNUMSIEVE_FUZZ=ON -DNUMSIEVE_BUILD_TESTS=OFF -DNUMSIEVE_BUILD_GUI=OFF -DNUMSIEVE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j 2 --target "${targets[@]/#/fuzz_}"

status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  dict=()
  [ -f "$root/fuzz/$t.dict" ] && dict=(-dict="$root/fuzz/$t.dict")
  echo "== $t: ${seconds}s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$t/" "${dict[@]}" \
      "$build/corpus/$t" "$root/fuzz/corpus/$t"; then
    echo "== $t: finding saved in $build/findings/$t/" >&2
    status=1
  fi
done
exit $status
