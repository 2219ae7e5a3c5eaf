#!/usr/bin/env bash
# check-wine-console.sh WINDOWS_BUILD SCREENSHOTS: plays the Windows drill at
# Wine's console, which Wine gives a program on a terminal, through tmux:
# a name typed outside the console's code page must be shown and recorded
# as typed, in UTF-8. Then the Windows report reads those records from a
# folder whose name is outside the code page. What the console showed is
# kept in SCREENSHOTS/wine-console.txt.
set -euo pipefail
build=$1
screens=$2
name='José 李'
work=$(mktemp -d)
socket=quorvil-console-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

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

tmux -L "$socket" new-session -d -s console -x 100 -y 200 -c "$work" \
  "env LANG=C.UTF-8 wine '$build/quorvil.exe'; sleep 600"
wait_for "What is your name?"
type_line "$name"
wait_for "How big do you want the factors to be?"
type_line 2
for number in $(seq 20); do
  wait_for "$(printf '%2d.   ' "$number")"
  type_line 0
done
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
