#!/usr/bin/env bash
# check-package.sh BUILD PROGRAM_TESTS: builds the .deb, checks its control
# fields, unpacks it and plays whole dialogues with the unpacked executable.
set -euo pipefail
build=$(cd "$1" && pwd)
program_tests=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
package=$(find "$work/out" -maxdepth 1 -name 'quorvil_*.deb')
[[ -n $package ]] || { echo "no package was built"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
fields=$(dpkg-deb -f "$package" Package Version Section Maintainer Depends Description)
echo "$fields"
for expected in "Package: quorvil" "Version: $version" "Section: games" "Maintainer: " "Depends: .*libc6" \
  "Description: console drill"; do
  grep -q "^$expected" <<<"$fields" || { echo "control field missing: $expected"; exit 1; }
done
[[ $(dpkg-deb -f "$package" Description | wc -l) -gt 1 ]] || { echo "no long description"; exit 1; }

dpkg-deb -x "$package" "$work/root"
for path in usr/bin/quorvil usr/bin/quorvil-report usr/share/man/man6/quorvil.6 usr/share/man/man6/quorvil-report.6 usr/share/doc/quorvil/README.md; do
  [[ -f $work/root/$path ]] || { echo "missing from the package: $path"; exit 1; }
done
QUORVIL_COMMAND="$work/root/usr/bin/quorvil" "$program_tests" --gtest_filter='Clocks/Dialogues.*'
