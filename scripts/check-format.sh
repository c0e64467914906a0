#!/usr/bin/env bash
# Checks that every C++ source the repository tracks is formatted with the
# project's .clang-format. Prints each file that is not, with the first
# differences, and exits 1; exits 0 when all are. With --fix, formats them.
# The 32-bit library thunk/ is formatted the same way.
#
# The files are checked in parallel, as many at once as there are
# processors (NUMSIEVE_FORMAT_JOBS to choose another number); what is printed
# is the same, in the same order, as one at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = --fix ] && fix=1
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
jobs=${NUMSIEVE_FORMAT_JOBS:-$(nproc 2>/dev/null || echo 2)}
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -v '^fuzz/corpus/')
if ((fix)); then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$jobs" "$format" -i --style=file
  exit 0
fi
# Each file's report goes to a file named by its place in the list, so that
# the reports are printed in list order whatever order the checks end in.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
check_some() {  # check_some INDEX FILE [INDEX FILE ...]
  while (($# >= 2)); do
    if ! "$format" --style=file "$2" | cmp -s - "$2"; then
      {
        echo "check-format: $2 is not formatted (bash scripts/check-format.sh --fix):"
        diff <("$format" --style=file "$2") "$2" | head -8 | sed 's/^/    /' || true
      } >"$reports/$1"
    fi
    shift 2
  done
}
export -f check_some
export format reports
for i in "${!files[@]}"; do printf '%s\0%s\0' "$i" "${files[$i]}"; done |
  xargs -0 -n 16 -P "$jobs" bash -c 'check_some "$@"' check_some
bad=0
for i in "${!files[@]}"; do
  if [ -f "$reports/$i" ]; then
    cat "$reports/$i"
    bad=1
  fi
done
((bad == 0)) && echo "check-format: ${#files[@]} files formatted"
exit $bad
