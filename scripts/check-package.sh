#!/usr/bin/env bash
# check-package.sh BUILD PROGRAM_TESTS: builds the .deb, checks its control
# fields and its files, runs lintian on it, unpacks it and plays whole
# dialogues with the unpacked drill.
set -euo pipefail
source "$(dirname "$0")/make-package.sh"
program_tests=$2
make_package DEB "$1"
package=$(find "$work/out" -maxdepth 1 -name 'quorvil_*.deb')
[[ -n $package ]] || { echo "no package was built"; exit 1; }
fields=$(dpkg-deb -f "$package" Package Version Section Maintainer Depends Description)
echo "$fields"
for expected in "Package: quorvil" "Version: $version" "Section: games" "Maintainer: " "Depends: .*libc6" \
  "Description: console drill"; do
  grep -q "^$expected" <<<"$fields" || { echo "control field missing: $expected"; exit 1; }
done
[[ $(dpkg-deb -f "$package" Description | wc -l) -gt 1 ]] || { echo "no long description"; exit 1; }

dpkg-deb -x "$package" "$work/root"
for path in usr/games/quorvil usr/games/quorvil-report usr/share/man/man6/quorvil.6.gz \
  usr/share/man/man6/quorvil-report.6.gz usr/share/doc/quorvil/README.md usr/share/doc/quorvil/teachers-guide.md \
  usr/share/doc/quorvil/copyright \
  usr/share/doc/quorvil/changelog.gz usr/share/applications/quorvil.desktop; do
  [[ -f $work/root/$path ]] || { echo "missing from the package: $path"; exit 1; }
done
for program in quorvil quorvil-report; do
  file "$work/root/usr/games/$program" | grep -q ', stripped' || { echo "$program is not stripped"; exit 1; }
done

# Lintian will not run as root unless told to; any error or warning fails.
lintian --allow-root --fail-on error,warning --tag-display-limit 0 "$package"
echo "lintian: no error and no warning"

"$work/root/usr/games/quorvil-report" --version
QUORVIL_COMMAND="$work/root/usr/games/quorvil" "$program_tests" --gtest_filter='Clocks/Dialogues.*'
