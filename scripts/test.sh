#!/usr/bin/env bash
# Sets up what the tests need, builds, and runs every test: the suite on a
# plain build, with the dialogues also played by the Windows executable
# under Wine; again on a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; then a bounded run of each fuzz target.
# As root, missing Debian packages are installed; otherwise the one apt-get
# line to run is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh
need_packages cmake g++ libgtest-dev libcli11-dev nlohmann-json3-dev faketime strace chromium fonts-wqy-microhei clang libclang-rt-dev clang-format mandoc groff-base \
  dpkg-dev file binutils g++-mingw-w64-x86-64 wine wine64

jobs=$(nproc)
strict=OFF
[[ ${CI:-} == true ]] && strict=ON

build_and_test() {
  local folder=$1
  shift
  cmake -S . -B "$folder" -DBUILD_TESTING=ON -DQUORVIL_WARNINGS_AS_ERRORS="$strict" "$@"
  cmake --build "$folder" -j "$jobs"
  ctest --test-dir "$folder" -j "$jobs" --output-on-failure
}

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Release -DQUORVIL_WARNINGS_AS_ERRORS="$strict"
cmake --build build-windows -j "$jobs"

build_and_test build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIL_WINDOWS_BUILD="$PWD/build-windows"
build_and_test build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVIL_SANITIZE=ON
bash scripts/fuzz.sh "${QUORVIL_FUZZ_SECONDS:-30}"
