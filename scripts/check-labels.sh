#!/usr/bin/env bash
# check-labels.sh BUILD_DIR: every test of the build in BUILD_DIR has a ctest
# label, and every label has its build target tests_<label> (listed by the
# configure step in test-label-targets.txt). Prints what is missing and exits
# 1; exits 0 when nothing is.
set -euo pipefail
cd "$1"
bad=0
# -LE . leaves out every test with a label: what remains has none.
unlabelled=$(ctest -N -LE . | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -n "$unlabelled" ]; then
  echo "check-labels: $(wc -l <<<"$unlabelled") tests have no label, the first:"
  head -5 <<<"$unlabelled" | sed 's/^/    /'
  bad=1
fi
while read -r label; do
  if ! grep -qx -- "$label" test-label-targets.txt; then
    echo "check-labels: label $label has no build target tests_$label"
    bad=1
  fi
done < <(ctest --print-labels | sed -n 's/^  *//p' | grep -v '^All Labels:$')
((bad == 0)) && echo "check-labels: every test has a label, every label a target"
exit $bad
