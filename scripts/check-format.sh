#!/usr/bin/env bash
# Checks that every C++ source the repository tracks is formatted with the
# project's .clang-format. Prints each file that is not, with the first
# differences, and exits 1; exits 0 when all are. With --fix, formats them.
# The 32-bit library thunk/ is formatted the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = --fix ] && fix=1
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -v '^fuzz/corpus/')
if ((fix)); then
  "$format" -i --style=file "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! diff -q <("$format" --style=file "$f") "$f" >/dev/null; then
    echo "check-format: $f is not formatted (bash scripts/check-format.sh --fix):"
    diff <("$format" --style=file "$f") "$f" | head -8 | sed 's/^/    /'
    bad=1
  fi
done
((bad == 0)) && echo "check-format: ${#files[@]} files formatted"
exit $bad
