#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU use of the editor under Xvfb with PulseAudio on a null sink: the dense benchmark song
# open, first stopped, then playing (F5), each phase for a while; prints CPU per thread (from
# /proc/PID/task/*/stat), the whole process (threads that ended included) and the sound server.
# Usage: bench/cpu_use.sh [BUILD_DIR] [PROGRAM]
#   SECONDS_PER_PHASE (30), SETTLE (5 s before each phase), SIZE (1920x1080),
#   AUDIO=null for the silent output instead of PulseAudio, FILL=0 to keep the main window at
#   the size it opens with instead of resizing it to the whole screen.
# The last lines are "cpu_stopped_percent V", "cpu_playing_percent V",
# "ui_thread_playing_percent V" and "sound_server_stopped_percent V" for bench/run.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
program="${2:-$build/tavrelo}"
phase_seconds="${SECONDS_PER_PHASE:-30}"
settle="${SETTLE:-5}"
source "$here/x11_session.sh"

begin_session cpu
start_xvfb "${SIZE:-1920x1080}"
if [[ "${AUDIO:-pulse}" == null ]]; then
  export TAVRELO_AUDIO=null
else
  unset TAVRELO_AUDIO
  start_pulse "$scratch"
fi
"$build/bench_dense_song" "$scratch/dense.tav"
start_editor "$program" "$scratch" "$scratch/dense.tav"
id="$(wait_for_main_window)" || { echo "the main window did not appear" >&2; exit 1; }
if [[ "${FILL:-1}" != 0 ]]; then
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  xdotool windowmove "$id" 0 0 windowsize "$id" "$screen_w" "$screen_h" >/dev/null 2>&1 || true
fi
hz="$(getconf CLK_TCK)"

# "tid name ticks" for each thread of $1, and "total process ticks" for the process.
snapshot() {
  local pid="$1" task stat rest
  for task in /proc/"$pid"/task/*; do
    stat="$(cat "$task/stat" 2>/dev/null)" || continue
    rest="${stat##*) }"
    set -- $rest
    printf '%s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm")" "$(( ${12} + ${13} ))"
  done
  stat="$(cat /proc/"$pid"/stat)"
  rest="${stat##*) }"
  set -- $rest
  printf 'total process %s\n' "$(( ${12} + ${13} ))"
}

# Prints the threads of one phase from two snapshots taken $3 seconds apart, busiest first;
# sets phase_total to the whole process's share.
report() {
  local label="$1" before="$2" seconds="$3" after="$4" lines
  lines="$(awk -v hz="$hz" -v s="$seconds" '
    NR == FNR { t[$1] = $3; next }
    { pct = 100 * ($3 - (($1 in t) ? t[$1] : 0)) / hz / s
      if ($1 == "total") printf "total %.2f\n", pct
      else if (pct > 0) printf "  thread %-8s %-18s %6.2f %%\n", $1, $2, pct }' "$before" "$after")"
  echo "== $label ($seconds s)"
  grep -v '^total' <<<"$lines" | sort -k4 -rn || true
  phase_total="$(awk '$1 == "total" {print $2}' <<<"$lines")"
  # The user-interface thread is the process's first thread.
  phase_ui="$(awk -v hz="$hz" -v s="$seconds" -v ui="$editor_pid" '
    NR == FNR { if ($1 == ui) t = $3; next }
    $1 == ui { printf "%.2f", 100 * ($3 - t) / hz / s }' "$before" "$after")"
  echo "  editor total                 $phase_total %"
}

server_ticks() { [[ -n "${pulse_pid:-}" ]] && snapshot "$pulse_pid" | awk '$1 == "total" {print $3}' || echo 0; }

phase() {
  local label="$1"
  sleep "$settle"
  snapshot "$editor_pid" >"$scratch/before"
  local server_before; server_before="$(server_ticks)"
  sleep "$phase_seconds"
  snapshot "$editor_pid" >"$scratch/after"
  local server_after; server_after="$(server_ticks)"
  report "$label" "$scratch/before" "$phase_seconds" "$scratch/after"
  server_total="$(awk -v a="$server_before" -v b="$server_after" -v hz="$hz" -v s="$phase_seconds" \
    'BEGIN { printf "%.2f", 100 * (b - a) / hz / s }')"
  [[ -n "${pulse_pid:-}" ]] && echo "  sound server (pulseaudio)    $server_total %"
  return 0
}

phase stopped
stopped="$phase_total" server_stopped="$server_total"
xdotool windowactivate --sync "$id" >/dev/null 2>&1 || xdotool windowfocus --sync "$id"
xdotool key F5
phase playing
playing="$phase_total" server_playing="$server_total" ui_playing="$phase_ui"
echo "cpu_stopped_percent $stopped"
echo "cpu_playing_percent $playing"
echo "ui_thread_playing_percent $ui_playing"
echo "sound_server_stopped_percent $server_stopped"
echo "sound_server_playing_percent $server_playing"
