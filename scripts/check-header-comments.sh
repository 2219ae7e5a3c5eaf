#!/usr/bin/env bash
# check-header-comments.sh SRC: fails where a header of SRC says what a thing
# is in a comment of more than one line; the why and the how go beside the
# code in its source file.
set -euo pipefail
src=$1
faults=$(find "$src" -name '*.h' -print0 | xargs -0 awk '
  FNR == 1 { run = 0 }
  /^[ \t]*\/\// { if (++run == 2) print FILENAME ":" FNR ": a comment of more than one line"; next }
  { run = 0 }')
if [[ -n $faults ]]; then
  echo "${faults//"$src"\//}"
  exit 1
fi
