#!/usr/bin/env bash
# check-wine-console.sh WINDOWS_BUILD SCREENSHOTS: plays the Windows drill at
# Wine's console, which Wine gives a program on a terminal, through tmux:
# a name typed outside the console's code page must be shown and recorded
# as typed, in UTF-8. Then the Windows report reads those records from a
# folder whose name is outside the code page. Last, Ctrl-C while the drill
# waits for another drill's lock to write a finished test down: the test
# is written once the lock is let go, and the drill ends then. What the
# console showed is kept in SCREENSHOTS/wine-console*.txt.
set -euo pipefail
build=$1
screens=$2
name='José 李'
work=$(mktemp -d)
socket=quorvil-console-$$
holder=
# Each part has a tmux server of its own: a server being killed may still
# take the next part's new session, and end with it.
sockets=("$socket" "$socket-lock")
trap 'for s in "${sockets[@]}"; do tmux -L "$s" kill-server 2>/dev/null || true; done
  [[ -z $holder ]] || kill "$holder" 2>/dev/null || true; rm -rf "$work"' EXIT

screen() { tmux -L "$socket" capture-pane -p -t console; }
# wait_for TEXT: until the console shows TEXT, for a minute at most.
wait_for() {
  for _ in $(seq 600); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  echo "the console never showed: $1"
  screen
  exit 1
}
type_line() { tmux -L "$socket" send-keys -t console -l -- "$1" && tmux -L "$socket" send-keys -t console Enter; }
# play_to_last NAME: a test at bound 2 up to its last problem.
play_to_last() {
  wait_for "What is your name?"
  type_line "$1"
  wait_for "How big do you want the factors to be?"
  type_line 2
  for number in $(seq 19); do
    wait_for "$(printf '%2d.   ' "$number")"
    type_line 0
  done
  wait_for "20.   "
}

tmux -L "$socket" new-session -d -s console -x 100 -y 200 -c "$work" \
  "env LANG=C.UTF-8 wine '$build/quorvil.exe'; sleep 600"
play_to_last "$name"
type_line 0
wait_for "Do you want to go again?"
type_line n
for _ in $(seq 100); do [[ -s $work/records.txt ]] && break; sleep 0.1; done
mkdir -p "$screens"
screen >"$screens/wine-console.txt"

grep -qF "Test results for $name:" "$screens/wine-console.txt" || { echo "the console did not show the name as typed"; exit 1; }
grep -qF "Test results for $name:"$'\r' "$work/records.txt" || { echo "records.txt does not hold the name in UTF-8:"; od -c "$work/records.txt" | head; exit 1; }

folder="$work/李 Zoë"
mkdir "$folder"
cp "$work/records.txt" "$folder/"
csv=$(cd "$work" && wine "$build/quorvil-report.exe" --format csv "李 Zoë/records.txt")
[[ $csv == *"$name,"* ]] || { echo "the report did not read $folder/records.txt: $csv"; exit 1; }
echo "the name showed and was recorded as typed, and the report read it from \"李 Zoë\""

# Another drill holds the lock, as the drills of a folder take turns on one
# byte past the records' end; Wine's lock meets the same byte.
lab="$work/lab"
mkdir "$lab"
python3 - "$lab" <<'PY' &
import fcntl, os, sys, time
os.chdir(sys.argv[1])
records = os.open("records.txt", os.O_RDWR | os.O_CREAT, 0o666)
fcntl.lockf(records, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 1 << 62)
open("held", "w").close()
while not os.path.exists("let-go"):
    time.sleep(0.05)
PY
holder=$!
for _ in $(seq 100); do [[ -e $lab/held ]] && break; sleep 0.1; done
[[ -e $lab/held ]] || { echo "the lock was not taken"; exit 1; }
tmux -L "$socket" kill-server
socket=${sockets[1]}
tmux -L "$socket" new-session -d -s console -x 100 -y 60 -c "$lab" \
  "env LANG=C.UTF-8 wine '$build/quorvil.exe'; echo \"ended with \$?\"; sleep 600"
play_to_last Kai
type_line 0
wait_for "Timed performance score is"
tmux -L "$socket" send-keys -t console C-c
sleep 2
screen >"$screens/wine-console-interrupt.txt"
[[ ! -s $lab/records.txt ]] || { echo "the test was written while the lock was held"; exit 1; }
grep -q "ended with" "$screens/wine-console-interrupt.txt" && { echo "Ctrl-C ended the drill before the test was written"; exit 1; }
touch "$lab/let-go"
wait_for "ended with"
screen >"$screens/wine-console-interrupt.txt"
grep -qF "Test results for Kai:" "$lab/records.txt" || { echo "the test was not written once the lock was let go"; exit 1; }
grep -qF "Do you want to go again?" "$screens/wine-console-interrupt.txt" && { echo "Ctrl-C was not taken"; exit 1; }
echo "Ctrl-C while the lock was held ended the drill once its test was written"
