#!/usr/bin/env bash
# check-windows-zip.sh WINDOWS_BUILD PROGRAM_TESTS: builds the Windows zip,
# checks what it holds, unpacks it and plays whole dialogues, and reports
# on their records, with the unpacked programs under Wine.
set -euo pipefail
source "$(dirname "$0")/make-package.sh"
program_tests=$2
make_package ZIP "$1"
zip=$work/out/quorvil-$version-win64.zip
[[ -f $zip ]] || { echo "no zip was built: quorvil-$version-win64.zip"; exit 1; }
(cd "$work" && cmake -E tar xf "$zip")
unpacked=$work/quorvil-$version-win64
for file in quorvil.exe quorvil-report.exe README.txt LICENSE.txt COPYRIGHT.txt quorvil.html quorvil-report.html; do
  [[ -f $unpacked/$file ]] || { echo "missing from the zip: $file"; exit 1; }
done
for text in README.txt LICENSE.txt COPYRIGHT.txt quorvil.html quorvil-report.html; do
  # Every line feed follows a carriage return.
  [[ $(grep -c $'\r$' "$unpacked/$text") -eq $(wc -l <"$unpacked/$text") ]] || { echo "$text has LF line ends"; exit 1; }
done
grep -q "Copyright (c) 2026 the quorvil developers" "$unpacked/LICENSE.txt" || { echo "LICENSE.txt is no license"; exit 1; }
# The libraries linked into the programs are told of with their licenses.
for library in libxlsxwriter utf8proc; do
  grep -q "^Files: $library/\*" "$unpacked/COPYRIGHT.txt" || { echo "COPYRIGHT.txt does not tell of $library"; exit 1; }
done
# The README is the teacher's, not the developers'.
grep -q "^Starting the drill" "$unpacked/README.txt" || { echo "README.txt is not the teacher's"; exit 1; }
! grep -q "apt-get" "$unpacked/README.txt" || { echo "README.txt tells Debian's build steps"; exit 1; }
for page in quorvil quorvil-report; do
  grep -q "<title>$page</title>" "$unpacked/$page.html" && grep -q "SYNOPSIS" "$unpacked/$page.html" ||
    { echo "$page.html is no manual page"; exit 1; }
done
for program in quorvil.exe quorvil-report.exe; do
  x86_64-w64-mingw32-objdump -h "$unpacked/$program" | grep -q '\.debug' && { echo "$program is not stripped"; exit 1; }
  echo "$program: $(stat -c %s "$unpacked/$program") bytes, stripped"
done

QUORVIL_COMMAND="$unpacked/quorvil.exe" QUORVIL_REPORT_COMMAND="$unpacked/quorvil-report.exe" \
  "$program_tests" --gtest_filter='Clocks/Dialogues.*:ReportOnDrillRecords.*'
