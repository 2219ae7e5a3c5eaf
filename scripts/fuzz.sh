#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays every saved input, then
# fuzzes each target for the given number of seconds (default 30). An input
# that makes a target fail is saved beside the others in fuzz/corpus/, to be
# committed as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh
need_packages cmake clang libclang-rt-dev

seconds=${1:-30}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVIL_FUZZ=ON -DBUILD_TESTING=OFF -DQUORVIL_WARNINGS_AS_ERRORS=ON
cmake --build build-fuzz -j "$(nproc)"

for target in line_input parse_integer problem records_reader; do
  saved=fuzz/corpus/$target
  echo "== fuzz_$target: replaying $(find "$saved" -type f | wc -l) saved inputs, then fuzzing for ${seconds}s"
  build-fuzz/fuzz/fuzz_$target -runs=0 "$saved"
  scratch=$(mktemp -d)
  build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="$saved/" "$scratch" "$saved"
  rm -rf "$scratch"
done
