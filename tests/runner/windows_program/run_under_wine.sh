#!/usr/bin/env bash
# Runs inside xvfb-run: the Windows test programs, then plenora.exe as a user would start it, in a
# fresh wine prefix: the login page, "Continuar sin cuenta (modo local)" to the shell, a habit
# added on the habits page, and, after a restart, the habit read back from plenora.sqlite in the
# Windows Documents folder; the window's close with an unsaved habit title kept off; then the
# window resized and closed. Screenshots go to <shots>.
#   run_under_wine.sh <package folder> <test programs folder> <shots folder> <runner tests folder>
set -u
package=$1 tests=$2 shots=$3 runner_tests=$4
mkdir -p "$shots"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
say() { echo "test-windows: $*"; }
fail() { echo "test-windows: FAILED: $*" >&2; exit 1; }

timeout 180 wineboot -i </dev/null >/dev/null 2>&1 || fail "the wine prefix could not be made"
wineserver -w
# The prefix's Documents folder is a link to the host's home; here it is a folder of its own.
user_dir="$WINEPREFIX/drive_c/users/$(id -un)"
documents="$user_dir/Documents"
rm -f "$documents"
mkdir -p "$documents"

# 1. The test programs of the Windows build.
status=0
for program in "$tests"/test_platform_*.exe; do
  name=$(basename "$program")
  say "$name"
  (cd "$tests" && PLENORA_TEST_DATA="$(winepath -w "$tests")" timeout 300 wine "./$name" --gtest_brief=1 </dev/null) \
    || { echo "test-windows: $name failed" >&2; status=1; }
done
[ "$status" -eq 0 ] || fail "a Windows test program failed"

# The runner's tests that read plenora.exe itself, on the packaged program (real engine linked).
say "runner_tests.exe on the packaged plenora.exe"
(cd "$runner_tests" && PLENORA_PROGRAM="$(winepath -w "$package/plenora.exe")" timeout 300 \
  wine ./runner_tests.exe VersionInformationReadsBack IconGroupHoldsTheTenImages ManifestAsksFor </dev/null) \
  || fail "the packaged plenora.exe's resources do not read back"

# 2. The program.
click() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; }
# The view's top-left on the screen, found from the program's window (wine draws the frame).
origin() {
  local w
  w=$(xdotool search --onlyvisible --name '^plenora$' 2>/dev/null | head -n1)
  [ -n "$w" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$w")"
  ox=$((X + ${PLENORA_FRAME_LEFT:-0})) oy=$((Y + ${PLENORA_FRAME_TOP:-0}))
}
# Clicks at a point of the view (its own coordinates, the layout of a 1280 x 720 view).
at() { click $((ox + $1)) $((oy + $2)); }
start_program() { # log
  (cd "$WINEPREFIX/drive_c" && exec wine "$package/plenora.exe" >"$1" 2>&1 </dev/null) &
  program_pid=$!
  local started=$(date +%s.%N)
  for _ in $(seq 1 600); do
    if origin; then
      startup=$(echo "$(date +%s.%N) - $started" | bc)
      return 0
    fi
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
stop_program() {
  wineserver -k >/dev/null 2>&1 || true
  wait "$program_pid" 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

say "plenora.exe: first start"
start_program "$shots/first.log" || { cat "$shots/first.log" >&2; fail "plenora.exe showed no window"; }
say "plenora.exe: window shown after ${startup} s"
echo "$startup" >"$shots/startup-seconds.txt"
sleep 6
import -window root "$shots/login.png"
at 640 628            # "Continuar sin cuenta (modo local)"
sleep 6
import -window root "$shots/shell.png"
at 347 50             # "Hábitos"
sleep 4
at 1176 612           # the add button
sleep 3
xdotool type --delay 80 "Leer veinte minutos"
sleep 1
at 715 434            # "Guardar"
sleep 4
import -window root "$shots/habit.png"
stop_program

db="$documents/plenora.sqlite"
[ -f "$db" ] || fail "no plenora.sqlite in the Documents folder"
sqlite3 "$db" "select title from habits" | grep -qx "Leer veinte minutos" || fail "the habit was not saved"

say "plenora.exe: second start"
start_program "$shots/second.log" || { cat "$shots/second.log" >&2; fail "plenora.exe showed no window the second time"; }
sleep 6
import -window root "$shots/restart.png"
at 347 50
sleep 4
import -window root "$shots/restart-habits.png"

# The window's close (WM_CLOSE) with a habit title typed and not saved asks first: the program
# keeps running with the question up; "Seguir editando" (Escape) keeps the form, and once the
# form is dismissed (Escape) nothing is unsaved any more.
at 1176 612           # the add button
sleep 3
xdotool type --delay 80 "Meditar"
sleep 1
wine taskkill /im plenora.exe >/dev/null 2>&1
sleep 3
kill -0 "$program_pid" 2>/dev/null || fail "plenora.exe ended on its window's close with an unsaved habit title"
import -window root "$shots/close-asks.png"
xdotool key Escape
sleep 1
xdotool key Escape
sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "plenora.exe ended when the question was answered with Seguir editando"
say "plenora.exe: the window's close asked about an unsaved habit title and kept the window"

# A resize: the view is laid out again and painted to the window's new size. The screen's own
# background (Xvfb's is black or white) must not show through where the window grew.
window=$(xdotool search --onlyvisible --name '^plenora$' 2>/dev/null | head -n1)
xdotool windowsize "$window" 900 600
sleep 3
xdotool windowsize "$window" 1500 840
sleep 4
origin || fail "the window is gone after a resize"
import -window root "$shots/resized.png"
for point in "1450 420" "700 800"; do
  set -- $point
  colour=$(convert "$shots/resized.png" -format "%[hex:p{$((ox + $1)),$((oy + $2))}]" info:)
  case "$colour" in
    000000*|FFFFFF*) fail "the grown part of the window was not painted (pixel $1,$2 is #$colour)" ;;
  esac
done

# Closing the window as a user would (WM_CLOSE): the program ends on its own with status 0.
wine taskkill /im plenora.exe >/dev/null 2>&1
closed=1
for _ in $(seq 1 200); do
  kill -0 "$program_pid" 2>/dev/null || { closed=0; break; }
  sleep 0.1
done
[ "$closed" -eq 0 ] || fail "plenora.exe did not end within 20 s of its window being closed"
exit_status=0
wait "$program_pid" || exit_status=$?
[ "$exit_status" -eq 0 ] || fail "plenora.exe ended with status $exit_status after its window was closed"
wineserver -w 2>/dev/null || true
sqlite3 "$db" "select title from habits" | grep -qx "Leer veinte minutos" || fail "the habit is gone after the restart"
mode=$(sqlite3 "$db" "select count(*) from habits")
say "plenora.exe: login, guest mode, shell, habit saved and found after a restart ($mode habit), resized, closed"

# The moment the window is shown, pictured at its map and 10, 16, 50 and 300 ms after it: the
# share of black in each is reported (the map itself shows wine's own X window, black, before
# the program can paint anything; then the page's colour, then the first frame), and the frame
# must be there by 300 ms. Runs when the Linux build's picture tool is there.
if [ -n "${PLENORA_MAP_SHOT:-}" ] && [ -x "$PLENORA_MAP_SHOT" ]; then
  shot_log="$shots/map-shot.log"
  (cd "$WINEPREFIX/drive_c" && timeout 120 "$PLENORA_MAP_SHOT" "$shots/map" "$(command -v wine)" \
    "$package/plenora.exe") >"$shot_log" 2>&1 </dev/null || true
  stop_program
  grep -E "^mapped|black" "$shot_log" | sed "s|$shots/||" | while read -r line; do say "map shot: $line"; done
  grep -q "map-300ms.ppm: 0.0 % black" "$shot_log" || { cat "$shot_log" >&2; fail "no frame 300 ms after the window was mapped"; }
  for picture in "$shots"/map-*.ppm; do
    convert "$picture" "${picture%.ppm}.png" && rm -f "$picture"
  done
fi
