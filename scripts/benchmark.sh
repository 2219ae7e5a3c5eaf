#!/usr/bin/env bash
# Pipes 1,000 and 10,000 scripted tests through the release build and prints
# tests per second, peak memory and system calls per test for each size.
# It prints figures only; it does not judge them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh
need_packages cmake g++ strace time

cmake -S . -B build-bench -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j "$(nproc)" >/dev/null
program=$PWD/build-bench/quorvil
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One test: twenty answers, some right by chance, then "y" to go again.
script_for() {
  awk -v tests="$1" 'BEGIN {
    print "Bench"; print "9"
    for (t = 1; t <= tests; t++) {
      for (p = 1; p <= 20; p++) print (p % 3 ? p : "x")
      print (t < tests ? "y" : "n")
    }
  }'
}

printf '%8s %14s %14s %16s\n' tests tests/second "peak KiB" "syscalls/test"
for tests in 1000 10000; do
  script_for "$tests" >"$work/input"
  rm -f "$work/records.txt"
  start=$(date +%s.%N)
  (cd "$work" && /usr/bin/time -f %M -o "$work/peak" "$program" <input >/dev/null)
  end=$(date +%s.%N)
  rm -f "$work/records.txt"
  (cd "$work" && strace -f -c -o "$work/calls" "$program" <input >/dev/null)
  calls=$(awk '$NF == "total" { print $4 }' "$work/calls")
  awk -v t="$tests" -v s="$start" -v e="$end" -v peak="$(cat "$work/peak")" -v calls="$calls" \
    'BEGIN { printf "%8d %14.0f %14d %16.2f\n", t, t / (e - s), peak, calls / t }'
done
