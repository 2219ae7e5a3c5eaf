#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays every saved input, then
# fuzzes each target for the given number of seconds (default 30). An input
# that makes a target fail is saved beside the others in fuzz/corpus/, to be
# committed as a regression case. libFuzzer's own output goes to a log in
# build-fuzz/, shown only when a target fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh
need_packages cmake clang libclang-rt-dev libcli11-dev nlohmann-json3-dev libutf8proc-dev zlib1g-dev dpkg-dev

seconds=${1:-30}
mkdir -p build-fuzz
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVIL_FUZZ=ON -DBUILD_TESTING=OFF -DQUORVIL_WARNINGS_AS_ERRORS=ON >build-fuzz/configure.log 2>&1 ||
  { cat build-fuzz/configure.log; exit 1; }
cmake --build build-fuzz -j "$(nproc)" >build-fuzz/build.log 2>&1 || { cat build-fuzz/build.log; exit 1; }

for target in line_input parse_integer problem records_reader report_rows report_views reading_orders; do
  saved=fuzz/corpus/$target
  log=build-fuzz/fuzz_$target.log
  scratch=$(mktemp -d)
  if ! { build-fuzz/fuzz/fuzz_$target -runs=0 "$saved" &&
    build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -print_final_stats=0 \
      -artifact_prefix="$saved/" "$scratch" "$saved"; } >"$log" 2>&1; then
    rm -rf "$scratch"
    cat "$log"
    echo "fuzz_$target failed; the input that failed is saved in $saved/"
    exit 1
  fi
  rm -rf "$scratch"
  runs=$(awk '/^Done [0-9]+ runs/ { runs = $2 } END { print runs }' "$log")
  echo "fuzz_$target: $(find "$saved" -type f | wc -l) saved inputs replayed, then $runs runs in ${seconds}s"
done
