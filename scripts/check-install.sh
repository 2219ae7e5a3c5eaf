#!/usr/bin/env bash
# check-install.sh BUILD: installs the build into a staging folder and checks
# that the programs, their manual pages and the README are in their places.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for path in usr/bin/quorvil usr/bin/quorvil-report usr/share/man/man6/quorvil.6 usr/share/man/man6/quorvil-report.6 usr/share/doc/quorvil/README.md; do
  [[ -f $stage/$path ]] || { echo "missing from the install: $path"; exit 1; }
done
for program in quorvil quorvil-report; do
  [[ -x $stage/usr/bin/$program ]] || { echo "usr/bin/$program is not executable"; exit 1; }
done
echo "installed: the two programs, their manual pages and the README"
