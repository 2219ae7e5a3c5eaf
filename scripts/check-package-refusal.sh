#!/usr/bin/env bash
# check-package-refusal.sh SOURCE: configures and builds the drill alone, as
# a machine without the report's libraries would, and checks that cpack
# refuses to make the package, whose description promises the report.
set -euo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$source" -B "$work/build" -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_CLI11=ON >/dev/null
cmake --build "$work/build" --target quorvil -j "$(nproc)" >/dev/null
if (cd "$work" && cpack -G DEB --config "$work/build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1; then
  echo "cpack made a package without the report"
  exit 1
fi
grep -q "quorvil-report was not built, and the package promises it" "$work/cpack.log" ||
  { cat "$work/cpack.log"; exit 1; }
if find "$work/out" -name '*.deb' 2>/dev/null | grep -q .; then
  echo "a package was left behind"
  exit 1
fi
echo "cpack refused the package without the report"
