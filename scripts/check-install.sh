#!/usr/bin/env bash
# check-install.sh BUILD: installs the build into a staging folder and checks
# that the executable, the manual page and the README are in their places.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for path in usr/bin/quorvil usr/share/man/man6/quorvil.6 usr/share/doc/quorvil/README.md; do
  [[ -f $stage/$path ]] || { echo "missing from the install: $path"; exit 1; }
done
[[ -x $stage/usr/bin/quorvil ]] || { echo "usr/bin/quorvil is not executable"; exit 1; }
echo "installed: usr/bin/quorvil, usr/share/man/man6/quorvil.6, usr/share/doc/quorvil/README.md"
