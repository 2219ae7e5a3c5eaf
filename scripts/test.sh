#!/usr/bin/env bash
# Sets up what the tests need, builds, and runs every test: the suite on a
# plain build, with the Windows programs and their zip played under Wine;
# again on a build with clang and its C++ library libc++, and on builds
# with AddressSanitizer and UndefinedBehaviorSanitizer by gcc and by clang;
# then a bounded run of each fuzz target. As root, missing Debian packages
# are installed; otherwise the one apt-get line to run is printed. Each
# step's output goes to a log in its build folder, shown when the step
# fails; the last line says what passed, or which step failed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/need-packages.sh
need_packages cmake g++ libgtest-dev libcli11-dev nlohmann-json3-dev libutf8proc-dev zlib1g-dev python3-openpyxl strace lintian chromium \
  fonts-wqy-microhei clang libclang-rt-dev libc++-dev libc++abi-dev clang-format mandoc groff-base dpkg-dev file binutils poppler-utils \
  g++-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 tmux

began=$SECONDS
jobs=$(nproc)
strict=OFF
[[ ${CI:-} == true ]] && strict=ON
fuzz_seconds=${QUORVIL_FUZZ_SECONDS:-30}

# step NAME LOG COMMAND...: runs a step with its output in LOG.
step() {
  local name=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  echo "== $name"
  if ! "$@" >"$log" 2>&1; then
    tail -n 200 "$log"
    echo "FAILED: $name (the whole output is in $log)"
    exit 1
  fi
}

configure_and_build() {
  local folder=$1
  shift
  cmake -S . -B "$folder" -DQUORVIL_WARNINGS_AS_ERRORS="$strict" "$@" && cmake --build "$folder" -j "$jobs"
}

# The tests of a folder, with only the failures' output.
run_tests() { ctest --test-dir "$1" -j "$jobs" --output-on-failure; }

tests_passed() { sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$1"; }

# axe-core, which Debian lacks, for the page's test: from npm into the build
# folder, its version and hash pinned in tests/axe.
command -v npm >/dev/null || need_packages npm
install_axe() {
  mkdir -p build-tests/axe
  cp tests/axe/package.json tests/axe/package-lock.json build-tests/axe/
  (cd build-tests/axe && npm ci --ignore-scripts --no-audit --no-fund)
}
axe_core=$PWD/build-tests/axe/node_modules/axe-core/axe.min.js

step "axe-core from npm" build-tests/axe-install.log install_axe
step "Windows build" build-windows/test-build.log configure_and_build build-windows \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release
step "plain build" build-tests/test-build.log configure_and_build build-tests -DBUILD_TESTING=ON -DQUORVIL_REQUIRE_TEST_TOOLS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVIL_WINDOWS_BUILD="$PWD/build-windows" -DQUORVIL_AXE_CORE="$axe_core"
step "tests on the plain build" build-tests/test-run.log run_tests build-tests
step "clang + libc++ build" build-libcxx/test-build.log configure_and_build build-libcxx \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBUILD_TESTING=ON -DQUORVIL_REQUIRE_TEST_TOOLS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
  -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ -DQUORVIL_AXE_CORE="$axe_core"
step "tests on the clang + libc++ build" build-libcxx/test-run.log run_tests build-libcxx
step "sanitizer build" build-sanitize/test-build.log configure_and_build build-sanitize -DBUILD_TESTING=ON \
  -DQUORVIL_REQUIRE_TEST_TOOLS=ON -DQUORVIL_AXE_CORE="$axe_core" \
  -DCMAKE_BUILD_TYPE=Debug -DQUORVIL_SANITIZE=ON
step "tests on the sanitizer build" build-sanitize/test-run.log run_tests build-sanitize
step "sanitizer build with clang" build-sanitize-clang/test-build.log configure_and_build build-sanitize-clang \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=ON -DQUORVIL_REQUIRE_TEST_TOOLS=ON \
  -DCMAKE_BUILD_TYPE=Debug -DQUORVIL_SANITIZE=ON -DQUORVIL_AXE_CORE="$axe_core"
step "tests on the sanitizer build with clang" build-sanitize-clang/test-run.log run_tests build-sanitize-clang
step "fuzz targets, ${fuzz_seconds}s each" build-fuzz/test-run.log bash scripts/fuzz.sh "$fuzz_seconds"
cat build-fuzz/test-run.log

plain=$(tests_passed build-tests/test-run.log)
libcxx=$(tests_passed build-libcxx/test-run.log)
sanitized=$(tests_passed build-sanitize/test-run.log)
sanitized_clang=$(tests_passed build-sanitize-clang/test-run.log)
grep -q 'windows_programs_under_wine \.*   Passed' build-tests/test-run.log
grep -q 'windows_zip \.*   Passed' build-tests/test-run.log
grep -q 'windows_console_under_wine \.*   Passed' build-tests/test-run.log
grep -q 'windows_xlsx_read_back \.*   Passed' build-tests/test-run.log
grep -q 'report_page_meets_axe_core \.*   Passed' build-tests/test-run.log
targets=$(grep -c '^fuzz_' build-fuzz/test-run.log)
elapsed=$((SECONDS - began))
echo "PASSED: $plain tests on the plain build, the Windows programs, console, zip and spreadsheet under Wine" \
  "and the page's check by axe-core among them;" \
  "$libcxx on the clang + libc++ build; $sanitized and $sanitized_clang on the sanitizer builds with gcc and clang;" \
  "$targets fuzz targets for ${fuzz_seconds}s each;" \
  "in $((elapsed / 60)) min $((elapsed % 60)) s."
