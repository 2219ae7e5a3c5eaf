#!/usr/bin/env bash
# Sets up what the tests need, builds, and runs every test.
# As root, missing Debian packages are installed; otherwise the one apt-get
# line to run is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ libgtest-dev)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "The tests need packages that are missing. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

jobs=$(nproc)
strict=OFF
[[ ${CI:-} == true ]] && strict=ON

cmake -S . -B build-tests -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVIL_WARNINGS_AS_ERRORS="$strict"
cmake --build build-tests -j "$jobs"
ctest --test-dir build-tests -j "$jobs" --output-on-failure
