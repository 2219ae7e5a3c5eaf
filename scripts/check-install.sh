#!/usr/bin/env bash
# check-install.sh BUILD: installs the build into a staging folder and checks
# that the programs, their manual pages and the documents are in their places.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null
for path in usr/games/quorvil usr/games/quorvil-report usr/share/man/man6/quorvil.6.gz \
  usr/share/man/man6/quorvil-report.6.gz usr/share/doc/quorvil/README.md usr/share/doc/quorvil/teachers-guide.md \
  usr/share/doc/quorvil/copyright \
  usr/share/doc/quorvil/changelog.gz; do
  [[ -f $stage/$path ]] || { echo "missing from the install: $path"; exit 1; }
done
for program in quorvil quorvil-report; do
  [[ -x $stage/usr/games/$program ]] || { echo "usr/games/$program is not executable"; exit 1; }
done
gzip -dc "$stage/usr/share/man/man6/quorvil.6.gz" | grep -q '^\.TH QUORVIL 6 ' || { echo "quorvil.6.gz is no manual page"; exit 1; }
echo "installed: the two programs in games/, their manual pages, README, teacher's guide, copyright and changelog"
