#!/usr/bin/env bash
# benchmark.sh [COMMIT]: measures the drill against a plain C stdio build of
# the same dialogue, the report against wc -l and an awk summary of a records
# file of a million tests, the facts view against wc -l of those tests'
# answers, and the report's memory on files far larger than a class makes.
# Given a COMMIT, it builds that too and measures the two side by side. It
# prints figures only; it does not judge them.
set -euo pipefail
cd "$(dirname "$0")/.."
reference_commit=${1:-}
source scripts/need-packages.sh
need_packages cmake g++ gcc libcli11-dev nlohmann-json3-dev libutf8proc-dev zlib1g-dev dpkg-dev strace time mawk

bench=$PWD/build-bench
cmake -S . -B "$bench" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$bench" -j "$(nproc)" >/dev/null
gcc -O2 -o "$bench/baseline-drill" scripts/baseline-drill.c
drill=$bench/quorvil
baseline=$bench/baseline-drill
report=$bench/quorvil-report
ram=$(mktemp -d /dev/shm/quorvil-bench.XXXXXX)
disk=$(mktemp -d "$bench/records.XXXXXX")
trap 'rm -rf "$ram" "$disk"' EXIT

now() { date +%s%N; }

# median_ms RUNS COMMAND...: the median wall time of the runs, in ms.
median_ms() {
  local runs=$1 i start
  shift
  for ((i = 0; i < runs; i++)); do
    start=$(now)
    "$@"
    echo $((($(now) - start) / 1000))
  done | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1000 }'
}

# paired_ms RUNS FUNCTION ARGUMENT_A ARGUMENT_B: the function's median wall
# time with each argument, in ms, the two run by turns so that a machine
# that slows down or speeds up meanwhile weighs on both alike.
paired_ms() {
  local runs=$1 function=$2 a=$3 b=$4 i start
  for ((i = 0; i < runs; i++)); do
    start=$(now)
    "$function" "$a"
    echo "a $((($(now) - start) / 1000))"
    start=$(now)
    "$function" "$b"
    echo "b $((($(now) - start) / 1000))"
  done | awk '{ t[$1, ++n[$1]] = $2 }
    function median(k,   i, j, v, m) {
      m = n[k]; for (i = 1; i <= m; i++) v[i] = t[k, i]
      for (i = 2; i <= m; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { x = v[j]; v[j] = v[j - 1]; v[j - 1] = x }
      return v[int((m + 1) / 2)] / 1000 }
    END { printf "%.1f %.1f\n", median("a"), median("b") }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# One student, 5,000 tests of 20 answers, some right by chance.
tests=5000
awk -v tests=$tests 'BEGIN {
  print "Bench"; print "9"
  for (t = 1; t <= tests; t++) {
    for (p = 1; p <= 20; p++) print (p % 3 ? p : "x")
    print (t < tests ? "y" : "n")
  }
}' >"$ram/input"

# play_in FOLDER PROGRAM: the whole dialogue, with the records file in FOLDER.
play_in() { (cd "$1" && rm -f records.txt answers.txt && "$2" <"$ram/input" >/dev/null); }
play_on_ram_disk() { play_in "$ram" "$1"; }
play_in_build_folder() { play_in "$disk" "$1"; }
start_up() { (cd "$ram" && for ((i = 0; i < 200; i++)); do "$1" </dev/null >/dev/null; done); }
# peak_kib PROGRAM: the median of five runs' peak memory, which varies by a
# few pages from run to run.
peak_kib() {
  local i
  for ((i = 0; i < 5; i++)); do
    (cd "$ram" && rm -f records.txt answers.txt && /usr/bin/time -f %M -o "$ram/peak" "$1" <"$ram/input" >/dev/null)
    cat "$ram/peak"
  done | sort -n | sed -n 3p
}
# calls PROGRAM [NAME...]: system calls per test, of all or of those named.
calls() {
  (cd "$ram" && rm -f records.txt answers.txt && strace -f -c -o "$ram/calls" "$1" <"$ram/input" >/dev/null)
  shift
  awk -v tests=$tests -v names="$*" 'BEGIN { n = split(names, w, " "); for (i = 1; i <= n; i++) wanted[w[i]] = 1 }
    $1 ~ /^[0-9.]+$/ && $NF != "total" && (n == 0 || $NF in wanted) { sum += $4 }
    END { printf "%.2f", sum / tests }' "$ram/calls"
}

echo "The drill against a plain C stdio build of the same dialogue: $tests piped tests"
printf '%-40s %12s %12s %8s\n' "" drill baseline ratio
read -r d b < <(paired_ms 11 play_on_ram_disk "$drill" "$baseline")
printf '%-40s %12s %12s %8s\n' "time, records on a RAM disk (ms)" "$d" "$b" "$(ratio "$d" "$b")"
ram_ms=$d
read -r d b < <(paired_ms 5 play_in_build_folder "$drill" "$baseline")
printf '%-40s %12s %12s %8s\n' "time, records in the build folder (ms)" "$d" "$b" "$(ratio "$d" "$b")"
printf '%-40s %12s\n' "  a test, on the RAM disk (ms)" "$(awk -v t="$ram_ms" -v n=$tests 'BEGIN { printf "%.3f", t / n }')"
printf '%-40s %12s\n' "  a test, in the build folder (ms)" "$(awk -v t="$d" -v n=$tests 'BEGIN { printf "%.3f", t / n }')"
read -r d b < <(paired_ms 5 start_up "$drill" "$baseline")
d=$(awk -v t="$d" 'BEGIN { printf "%.3f", t / 200 }')
b=$(awk -v t="$b" 'BEGIN { printf "%.3f", t / 200 }')
printf '%-40s %12s %12s %8s\n' "start-up (ms)" "$d" "$b" "$(ratio "$d" "$b")"
d=$(peak_kib "$drill")
b=$(peak_kib "$baseline")
printf '%-40s %12s %12s %8s\n' "peak memory (KiB)" "$d" "$b" "$(ratio "$d" "$b")"
d=$(calls "$drill")
b=$(calls "$baseline")
printf '%-40s %12s %12s %8s\n' "system calls per test" "$d" "$b" "$(ratio "$d" "$b")"
printf '%-40s %12s\n' "  of which the locks and the syncs" "$(calls "$drill" fcntl fdatasync)"
# In the RAM disk too, so that the tests leave no records in the working folder.
console_bytes() { (cd "$ram" && rm -f records.txt answers.txt && "$1" <"$ram/input" | wc -c); }
d=$(console_bytes "$drill")
b=$(console_bytes "$baseline")
printf '%-40s %12s %12s\n' "bytes written to the console" "$d" "$b"

echo
# A class's answers file of 100,000 tests, read by a review test's start.
class_answers=$bench/answers-100k.txt
if [[ ! -s $class_answers ]]; then
  awk -v tests=100000 -v answers=1 -f scripts/make-records.awk >"$class_answers"
fi
cp "$class_answers" "$ram/answers.txt"
printf 'Student 00\n9\n' >"$ram/review-input"
# review_start PERCENT: 20 starts up to the first problem, review at PERCENT.
review_start() {
  local i
  for ((i = 0; i < 20; i++)); do
    (cd "$ram" && "$drill" --review "$1" --records review-records.txt --answers answers.txt <review-input >/dev/null)
  done
}
echo "A review test's start on $(du -m "$class_answers" | cut -f1) MB of answers, $(wc -l <"$class_answers") lines"
printf '%-40s %12s %12s %8s\n' "" "review 50" "review 0" ratio
read -r on off < <(paired_ms 5 review_start 50 0)
on=$(awk -v t="$on" 'BEGIN { printf "%.3f", t / 20 }')
off=$(awk -v t="$off" 'BEGIN { printf "%.3f", t / 20 }')
printf '%-40s %12s %12s %8s\n' "start-up to the first problem (ms)" "$on" "$off" "$(ratio "$on" "$off")"
for percent in 50 0; do
  (cd "$ram" && /usr/bin/time -f %M -o "$ram/peak-$percent" "$drill" --review $percent --records review-records.txt \
    --answers answers.txt <"$ram/review-input" >/dev/null)
done
printf '%-40s %12s %12s %8s\n' "peak memory (KiB)" "$(cat "$ram/peak-50")" "$(cat "$ram/peak-0")" \
  "$(ratio "$(cat "$ram/peak-50")" "$(cat "$ram/peak-0")")"
echo "The list is ready in $(awk -v a="$on" -v b="$off" 'BEGIN { printf "%.1f", a - b }') ms (aim: the first problem under 20 ms," \
  "peak memory under 16 MiB)."
rm -f "$ram/answers.txt"

echo
records=$bench/records-1m.txt
if [[ ! -s $records ]]; then
  awk -v tests=1000000 -f scripts/make-records.awk >"$records"
fi
cat "$records" >/dev/null
echo "The report on $(du -m "$records" | cut -f1) MB of a million tests, read from the page cache"
summary='/^Test results for / { name = substr($0, 18); sub(/:\r?$/, "", name) }
/^Results: / { tests[name]++; percent[name] += $8 }
END { for (s in tests) printf "%s %d %.1f\n", s, tests[s], percent[s] / tests[s] }'
wc_ms=$(median_ms 5 sh -c 'wc -l "$1" >/dev/null' - "$records")
awk_ms=$(median_ms 3 sh -c 'awk "$2" "$1" >/dev/null' - "$records" "$summary")
printf '%-24s %10s %12s %14s\n' "" "ms" "peak KiB" "against wc -l"
printf '%-24s %10s %12s %14s\n' "wc -l" "$wc_ms" "" ""
printf '%-24s %10s %12s %14s\n' "awk per-student summary" "$awk_ms" "" "$(ratio "$awk_ms" "$wc_ms")"
declare -A one_file_ms
for format in table tests csv jsonl html; do
  ms=$(median_ms 3 sh -c '"$1" --format "$2" "$3" >/dev/null 2>&1' - "$report" "$format" "$records")
  /usr/bin/time -f %M -o "$ram/peak" "$report" --format "$format" "$records" >/dev/null 2>&1
  printf '%-24s %10s %12s %14s\n' "quorvil-report $format" "$ms" "$(cat "$ram/peak")" "$(ratio "$ms" "$wc_ms")"
  one_file_ms[$format]=$ms
done
# The spreadsheet goes to a file, in the RAM disk beside its temporary files.
# written_as FORMAT: the million tests as a spreadsheet, or as CSV.
written_as() {
  if [[ $1 == xlsx ]]; then
    "$report" --format xlsx -o "$ram/class.xlsx" "$records" >/dev/null 2>&1
  else
    "$report" --format csv "$records" >/dev/null 2>&1
  fi
}
# By turns with the CSV it is measured against.
read -r xlsx_ms csv_ms < <(paired_ms 3 written_as xlsx csv)
/usr/bin/time -f %M -o "$ram/peak" "$report" --format xlsx -o "$ram/class.xlsx" "$records" >/dev/null 2>&1
printf '%-24s %10s %12s %14s\n' "quorvil-report xlsx" "$xlsx_ms" "$(cat "$ram/peak")" "$(ratio "$xlsx_ms" "$wc_ms")"
echo "The spreadsheet is $(du -m "$ram/class.xlsx" | cut -f1) MB, written in $(ratio "$xlsx_ms" "$csv_ms") times the CSV's time (the aim: 10)."
rm -f "$ram/class.xlsx"
# A class folder's spreadsheet, answers and all: 50,000 tests, whose million
# answers nearly fill the Answers sheet.
class_50k=$bench/class-50k
if [[ ! -s $class_50k/answers.txt ]]; then
  mkdir -p "$class_50k"
  awk -v tests=50000 -f scripts/make-records.awk >"$class_50k/records.txt"
  awk -v tests=50000 -v answers=1 -f scripts/make-records.awk >"$class_50k/answers.txt"
fi
class_xlsx_ms=$(median_ms 3 sh -c 'cd "$2" && "$1" --format xlsx -o "$3" records.txt >/dev/null 2>&1' - "$report" "$class_50k" "$ram/class.xlsx")
(cd "$class_50k" && /usr/bin/time -f %M -o "$ram/peak" "$report" --format xlsx -o "$ram/class.xlsx" records.txt >/dev/null 2>&1)
printf '%-24s %10s %12s\n' "xlsx, a class folder" "$class_xlsx_ms" "$(cat "$ram/peak")"
echo "(the class folder: 50,000 tests and their million answers, $(du -m "$ram/class.xlsx" | cut -f1) MB of spreadsheet)"
rm -f "$ram/class.xlsx"
"$report" --format html -o "$ram/class.html" "$records" 2>/dev/null
echo "The page is $(du -k "$ram/class.html" | cut -f1) KiB (the aim: 5 MiB)."
if command -v chromium >/dev/null; then
  page_ms=$(median_ms 3 sh -c 'timeout 120 chromium --headless --no-sandbox --disable-gpu --window-size=1280,900 \
    --screenshot="$2.png" "file://$2" >/dev/null 2>&1' - "$report" "$ram/class.html")
  echo "Chromium opens it and draws its first screen in $page_ms ms, start-up included (the aim: 5 s)."
fi
rm -f "$ram/class.html" "$ram/class.html.png"
# A class of 28 over 45 days, answers and all, as a teacher's page would be
# sent to a phone.
mkdir -p "$ram/class-28"
awk -v tests=1260 -v students=28 -v per_day=28 -f scripts/make-records.awk >"$ram/class-28/records.txt"
awk -v tests=1260 -v students=28 -v per_day=28 -v answers=1 -f scripts/make-records.awk >"$ram/class-28/answers.txt"
"$report" --format html --until 2024-02-14 -o "$ram/class-28.html" "$ram/class-28/records.txt" 2>/dev/null
echo "The page of a class of 28 is $(du -k "$ram/class-28.html" | cut -f1) KiB (the aim: 300 KB)."
if command -v chromium >/dev/null && command -v node >/dev/null; then
  read -r paint_ms load_ms < <(node scripts/phone-first-paint.js "$ram/class-28.html" 3)
  echo "On a phone's slow network it paints first in $paint_ms ms (the aim: 2 s) and loads in $load_ms ms."
fi
rm -rf "$ram/class-28" "$ram/class-28.html"
echo "awk takes $(ratio "$awk_ms" "${one_file_ms[table]}") times as long as the table."

echo
# The same tests kept by four computers, each file in time order, and then
# with one computer's clock set back halfway through its file.
awk -v folder="$ram" '/^-------- / { n++ } { print > (folder "/computer" (n % 4) ".txt") }' "$records"
computers=("$ram"/computer0.txt "$ram"/computer1.txt "$ram"/computer2.txt "$ram"/computer3.txt)
echo "The same million tests in four files of four computers, merged by start"
printf '%-24s %10s %12s %14s\n' "" "ms" "peak KiB" "against 1 file"
merged_ms=
merged_format=
# in_files FILES: the format on the four computers' files, or on the one
# file of the same tests.
in_files() {
  if [[ $1 == four ]]; then
    "$report" --format "$merged_format" "${computers[@]}" >/dev/null 2>&1
  else
    "$report" --format "$merged_format" "$records" >/dev/null 2>&1
  fi
}
merged() {
  local label=$1 one_ms
  merged_format=$2
  # By turns with the one file, so that the machine's minute weighs on both.
  read -r merged_ms one_ms < <(paired_ms 5 in_files four one)
  /usr/bin/time -f %M -o "$ram/peak" "$report" --format "$merged_format" "${computers[@]}" >/dev/null 2>&1
  printf '%-24s %10s %12s %14s\n' "$label" "$merged_ms" "$(cat "$ram/peak")" "$(ratio "$merged_ms" "$one_ms")"
}
merged "quorvil-report table" table
merged "quorvil-report tests" tests
merged "quorvil-report csv" csv
in_order_ms=$merged_ms
half=$(($(grep -c '^-------- ' "${computers[1]}") / 2))
{
  awk -v half=$half '/^-------- / { n++ } n > half' "${computers[1]}"
  awk -v half=$half '/^-------- / { n++ } n <= half' "${computers[1]}"
} >"$ram/set-back.txt"
mv "$ram/set-back.txt" "${computers[1]}"
merged "csv, one clock set back" csv
echo "The clock set back takes $(ratio "$merged_ms" "$in_order_ms") times the same four files in order."
rm -f "${computers[@]}"
# One file of the million tests out of time order: every 33rd test swapped
# with the one before (3% of them); the file's halves swapped, as after its
# computer's clock was set back; and two computers' files joined into one,
# the tests of one taking turns with the other's.
# Each against the same tests in order, by turns.
csv_of() { "$report" --format csv "$1" >/dev/null 2>&1; }
out_of_order() {
  local label=$1 program=$2 ms in_order
  awk "/^-------- / { n++ } { block[n] = block[n] \$0 \"\\n\" } END { $program }" "$records" >"$ram/out-of-order.txt"
  read -r ms in_order < <(paired_ms 5 csv_of "$ram/out-of-order.txt" "$records")
  /usr/bin/time -f %M -o "$ram/peak" "$report" --format csv "$ram/out-of-order.txt" >/dev/null 2>&1
  printf '%-24s %10s %12s %14s\n' "$label" "$ms" "$(cat "$ram/peak")" "$(ratio "$ms" "$in_order")"
  rm -f "$ram/out-of-order.txt"
}
out_of_order "csv, 3% out of order" 'for (i = 33; i <= n; i += 33) { t = block[i]; block[i] = block[i - 1]; block[i - 1] = t }
  for (i = 0; i <= n; i++) printf "%s", block[i]'
out_of_order "csv, halves swapped" 'printf "%s", block[0]; for (i = int(n / 2) + 1; i <= n; i++) printf "%s", block[i]
  for (i = 1; i <= int(n / 2); i++) printf "%s", block[i]'
out_of_order "csv, two files joined" 'printf "%s", block[0]; for (i = 1; i <= n; i += 2) printf "%s", block[i]
  for (i = 2; i <= n; i += 2) printf "%s", block[i]'
echo "(the aims: 1.5 x one file for the merges, 2 x for what is out of order, under 64 MiB)"

echo
answers=$bench/answers-1m.txt
if [[ ! -s $answers ]]; then
  awk -v tests=1000000 -v answers=1 -f scripts/make-records.awk >"$answers"
fi
cat "$answers" >/dev/null
echo "The facts view on $(du -m "$answers" | cut -f1) MB of the answers of a million tests," \
  "$(wc -l <"$answers") lines, read from the page cache"
wc_ms=$(median_ms 5 sh -c 'wc -l "$1" >/dev/null' - "$answers")
facts_ms=$(median_ms 3 sh -c '"$1" --format facts "$2" >/dev/null 2>&1' - "$report" "$answers")
/usr/bin/time -f %M -o "$ram/peak" "$report" --format facts "$answers" >/dev/null 2>&1
printf '%-24s %10s %12s %14s\n' "" "ms" "peak KiB" "against wc -l"
printf '%-24s %10s %12s %14s\n' "wc -l" "$wc_ms" "" ""
printf '%-24s %10s %12s %14s\n' "quorvil-report facts" "$facts_ms" "$(cat "$ram/peak")" "$(ratio "$facts_ms" "$wc_ms")"
# The class folder: the records with their answers beside them, as every
# class keeps them; the view should cost what the answers alone cost.
mkdir -p "$ram/class"
ln -sf "$records" "$ram/class/records.txt"
ln -sf "$answers" "$ram/class/answers.txt"
folder_ms=$(median_ms 3 sh -c 'cd "$2" && "$1" --format facts records.txt >/dev/null 2>&1' - "$report" "$ram/class")
(cd "$ram/class" && /usr/bin/time -f %M -o "$ram/peak" "$report" --format facts records.txt >/dev/null 2>&1)
printf '%-24s %10s %12s %14s  %s\n' "facts, the class folder" "$folder_ms" "$(cat "$ram/peak")" \
  "$(ratio "$folder_ms" "$wc_ms")" "$(ratio "$folder_ms" "$facts_ms") x the answers alone"

echo
# Files no class makes: two million answers of 30 students, nearly every one
# a fact of its own; a million students of one test each.
made_up_facts=$bench/answers-made-up-facts.txt
if [[ ! -s $made_up_facts ]]; then
  awk -v tests=100000 -v answers=1 -v bound=3162 -f scripts/make-records.awk >"$made_up_facts"
fi
many_names=$bench/records-million-names.txt
if [[ ! -s $many_names ]]; then
  awk -v tests=1000000 -v students=1000000 -f scripts/make-records.awk >"$many_names"
fi
# peak_bytes FILE ARGUMENT...: the report's peak memory in bytes.
peak_bytes() {
  local file=$1
  shift
  /usr/bin/time -f %M -o "$ram/peak" "$report" "$@" "$file" >/dev/null 2>&1
  echo $(($(cat "$ram/peak") * 1024))
}
pairs=$(awk -F '\t' '!(($1, $4) in seen) { seen[$1, $4]; n++ } END { print n }' "$made_up_facts")
answer_lines=$(wc -l <"$answers")
echo "Memory in proportion to what a class could hold"
printf '%-44s %10s %10s %8s\n' "" "peak MB" "bytes per" "aim"
per() { awk -v b="$1" -v n="$2" 'BEGIN { printf "%.1f", b / n }'; }
mb() { awk -v b="$1" 'BEGIN { printf "%.0f", b / 1048576 }'; }
b=$(peak_bytes "$made_up_facts" --format facts)
printf '%-44s %10s %10s %8s\n' "facts, $pairs (student, fact) made up" "$(mb "$b")" "$(per "$b" "$pairs")" 64
b=$(peak_bytes "$answers" --format facts)
printf '%-44s %10s %10s %8s\n' "facts, $answer_lines answers of a class" "$(mb "$b")" "$(per "$b" "$answer_lines")" 4
b=$(peak_bytes "$many_names" --format table)
printf '%-44s %10s %10s %8s\n' "table, a million students" "$(mb "$b")" "$(per "$b" 1000000)" 512

if [[ -n $reference_commit ]]; then
  echo
  reference=$bench/reference
  rm -rf "$reference"
  git worktree add --detach -f "$reference" "$reference_commit" >/dev/null 2>&1
  trap 'rm -rf "$ram" "$disk"; git worktree remove --force "$reference" 2>/dev/null || true' EXIT
  cmake -S "$reference" -B "$reference/build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$reference/build" -j "$(nproc)" >/dev/null
  echo "Side by side with $reference_commit ($(git -C "$reference" log -1 --format=%h))"
  printf '%-40s %12s %12s %8s\n' "" this "$reference_commit" ratio
  read -r d b < <(paired_ms 11 play_on_ram_disk "$drill" "$reference/build/quorvil")
  printf '%-40s %12s %12s %8s\n' "the drill, $tests piped tests (ms)" "$d" "$b" "$(ratio "$d" "$b")"
  read -r d b < <(paired_ms 11 play_on_ram_disk "$drill" "$baseline")
  printf '%-40s %12s %12s %8s\n' "  this drill against its floor" "$d" "$b" "$(ratio "$d" "$b")"
  read -r d b < <(paired_ms 11 play_on_ram_disk "$reference/build/quorvil" "$baseline")
  printf '%-40s %12s %12s %8s\n' "  $reference_commit against its floor" "$d" "$b" "$(ratio "$d" "$b")"
  for format in table csv; do
    # view_of REPORT: the format on a million tests.
    view_of() { "$1" --format "$format" "$records" >/dev/null 2>&1; }
    read -r d b < <(paired_ms 7 view_of "$report" "$reference/build/quorvil-report")
    printf '%-40s %12s %12s %8s\n' "$format, a million tests (ms)" "$d" "$b" "$(ratio "$d" "$b")"
  done
fi
