#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line render of the dense benchmark song to a 16-bit WAV (linear resampling),
# the median of RUNS runs (default 11; PIN=N runs on core N): wall and CPU time, times real
# time, and the wall time against the engine alone on the same song and instruments
# (bench_sound_file_render's BM_EngineOnlyDenseBuiltin/0). Prints "name value" lines.
# Usage: bench/cli_render.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
scratch="$(mktemp -d /tmp/tavrelo-cli-render-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
pin=()
[[ -n "${PIN:-}" ]] && command -v taskset >/dev/null && pin=(taskset -c "$PIN")

"$build/bench_dense_song" "$scratch/dense.tav"
"${pin[@]}" "$build/bench_sound_file_render" --benchmark_filter='^BM_EngineOnlyDenseBuiltin/0$' \
  --benchmark_repetitions=5 --benchmark_out="$scratch/engine.json" --benchmark_out_format=json \
  >/dev/null 2>"$scratch/engine.err"

python3 - "$scratch" "${RUNS:-11}" "$build/tavrelo-cli" "${pin[@]}" <<'PY'
import json, resource, statistics, subprocess, sys, time, wave

scratch, runs, cli, pin = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
out = scratch + "/dense.wav"
walls, cpus = [], []
for _ in range(runs):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(pin + [cli, "render", scratch + "/dense.tav", out, "--resampler", "linear"], check=True)
    walls.append(time.perf_counter() - start)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpus.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
with wave.open(out) as w:
    seconds = w.getnframes() / w.getframerate()
engine = [b for b in json.load(open(scratch + "/engine.json"))["benchmarks"] if b.get("aggregate_name") == "median"]
wall, cpu = statistics.median(walls), statistics.median(cpus)
print(f"cli_render_ms {wall * 1000:.2f}")
print(f"cli_render_cpu_ms {cpu * 1000:.2f}")
print(f"cli_times_real_time {seconds / wall:.1f}")
if engine:
    engine_ms = engine[0]["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[engine[0]["time_unit"]]
    print(f"engine_builtin_ms {engine_ms:.2f}")
    print(f"cli_vs_engine {wall * 1000 / engine_ms:.3f}")
PY
