#!/usr/bin/env bash
# check-layers.sh SRC: fails where a room of SRC includes a header of a room
# it may not: a lower room never includes a higher one, and neither program
# includes the other's rooms. Each room may include its own headers and
# those of the rooms named after it.
set -euo pipefail
src=$1
declare -A allowed=(
  [platform]="platform"
  [records]="records platform"
  [console]="console records platform"
  [problems]="problems console records platform"
  [drill]="drill problems console records platform"
  [report]="report records platform"
)
faults=0
for room in "${!allowed[@]}"; do
  while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's|.*#include "([a-z_]+)/.*|\1|' <<<"$line")
    if [[ " ${allowed[$room]} " != *" $included "* ]]; then
      echo "${file#"$src"/}: $room includes $included: ${line#*:}"
      faults=$((faults + 1))
    fi
  done < <(grep -rHE '^#include "[a-z_]+/' "$src/$room" --include='*.h' --include='*.cpp' || true)
done
for room in "$src"/*/; do
  name=$(basename "$room")
  [[ -n ${allowed[$name]+set} ]] || { echo "$name: a room with no rule of its own"; faults=$((faults + 1)); }
done
[[ $faults -eq 0 ]] || { echo "$faults includes across the rooms' layers"; exit 1; }
echo "every room includes only its own rooms and those below it"
