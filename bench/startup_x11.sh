#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the editor under Xvfb: the time from launching build/tavrelo to its main window
# being mapped, and to the first painted content in it (a window of one colour is unpainted),
# the median of a few runs. Prints "startup_mapped_ms V" and "startup_painted_ms V".
# Usage: bench/startup_x11.sh [BUILD_DIR] (RUNS=n to change the number of runs, default 5).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
runs="${RUNS:-5}"
source "$here/x11_session.sh"

begin_session startup
start_xvfb 1920x1080

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
mapped=() painted=()
for run in $(seq "$runs"); do
  rm -rf "$scratch/config" "$scratch/bin"
  begin="$(now_ns)"
  TAVRELO_AUDIO=null start_editor "$build/tavrelo" "$scratch"
  id="$(wait_for_main_window)" || { echo "the main window did not appear" >&2; exit 1; }
  shown="$(now_ns)"
  # Painted once the window holds more than one colour (its menu bar and piano roll).
  for _ in $(seq 2000); do
    colours="$(import -window "$id" -format '%k' info: 2>/dev/null || echo 0)"
    [[ "$colours" -gt 1 ]] && break
  done
  drawn="$(now_ns)"
  mapped+=("$(( (shown - begin) / 1000 ))")
  painted+=("$(( (drawn - begin) / 1000 ))")
  kill "$editor_pid" && wait "$editor_pid" 2>/dev/null || true
  editor_pid=""
done
printf 'startup_mapped_ms %s\n' "$(printf '%s\n' "${mapped[@]}" | median | awk '{printf "%.1f", $1/1000}')"
printf 'startup_painted_ms %s\n' "$(printf '%s\n' "${painted[@]}" | median | awk '{printf "%.1f", $1/1000}')"
