# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the bench scripts: a private Xvfb display, a private PulseAudio server on a null
# sink, and the editor started from a scratch folder (its settings file lands there), all
# stopped and removed at exit.

# Makes the scratch folder (named after $1) and sets scratch; at exit, stops the editor, the
# sound server and Xvfb started here and removes the folder.
begin_session() {
  scratch="$(mktemp -d "/tmp/tavrelo-$1-XXXXXX")"
  trap end_session EXIT
}
end_session() {
  [[ -n "${editor_pid:-}" ]] && kill "$editor_pid" 2>/dev/null || true
  [[ -n "${pulse_pid:-}" ]] && kill "$pulse_pid" 2>/dev/null || true
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}

# Starts Xvfb on a free display (the server picks it, so sessions started side by side never
# take the same one); sets DISPLAY and xvfb_pid.
start_xvfb() {
  local size="${1:-1920x1080}" n=""
  local number="$scratch/xvfb-display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 500); do
    n="$(head -n 1 "$number" 2>/dev/null)" || true
    [[ -n "$n" ]] && break
    sleep 0.01
  done
  [[ -n "$n" ]] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  for _ in $(seq 200); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    sleep 0.02
  done
  echo "Xvfb did not start" >&2
  return 1
}

# Starts PulseAudio on a null sink with its runtime folder under $1; sets pulse_pid.
start_pulse() {
  export XDG_RUNTIME_DIR="$1/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  pulseaudio --start --exit-idle-time=-1 -n -F /dev/null --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=nullsink rate=48000 format=float32le channels=2" >/dev/null 2>&1 ||
    { echo "pulseaudio did not start" >&2; return 1; }
  pulse_pid="$(cat "$XDG_RUNTIME_DIR/pulse/pid")"
}

# Copies the editor into $2/bin and starts it there with the arguments after $2; sets
# editor_pid. Its settings and recovery copies stay in the scratch folder.
start_editor() {
  local program="$1" scratch="$2"
  shift 2
  mkdir -p "$scratch/bin" "$scratch/config"
  cp "$program" "$scratch/bin/tavrelo"
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/config" "$scratch/bin/tavrelo" "$@" >/dev/null 2>&1 &
  editor_pid=$!
}

# Prints the id of the editor's visible main window once it is mapped, polling every few ms.
wait_for_main_window() {
  local id
  for _ in $(seq 4000); do
    id="$(xdotool search --onlyvisible --name ' - Tavrelo 3$' 2>/dev/null | head -n 1)" || true
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.002
  done
  return 1
}

now_ns() { date +%s%N; }
