#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line render of the dense benchmark song to a new 16-bit WAV (linear resampling),
# the median of RUNS runs (default 11; PIN=N runs on core N): wall and CPU time, times real
# time, and the wall time against the engine alone on the same song and instruments
# (bench_sound_file_render's BM_EngineOnlyDenseBuiltin/0, run once between each two renders,
# so that both see the same moments of a shared machine); then the wall time when each render
# replaces the file of the one before (that adds the file system's deletion of the old file).
# Prints "name value" lines.
# Usage: bench/cli_render.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
scratch="$(mktemp -d /tmp/tavrelo-cli-render-XXXXXX)"
trap 'rm -rf "$scratch"' EXIT

"$build/bench_dense_song" "$scratch/dense.tav"

python3 - "$scratch" "${RUNS:-11}" "$build" "${PIN:-}" <<'PY'
import json, os, resource, statistics, subprocess, sys, time, wave

scratch, runs, build, core = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
cli = build + "/tavrelo-cli"
# Pinned from here, so the renders inherit the core without a launcher of their own.
if core:
    os.sched_setaffinity(0, {int(core)})
out = scratch + "/dense"
to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def render(path):
    """Wall and CPU seconds of one render into path."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([cli, "render", scratch + "/dense.tav", path, "--resampler", "linear"], check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime


def engine_ms():
    """The engine-only benchmark's time per render, one run of it."""
    result = scratch + "/engine.json"
    subprocess.run([build + "/bench_sound_file_render", "--benchmark_filter=^BM_EngineOnlyDenseBuiltin/0$",
                    "--benchmark_out=" + result, "--benchmark_out_format=json"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    entry = json.load(open(result))["benchmarks"][0]
    return entry["real_time"] * to_ms[entry["time_unit"]]


# Each render a new file on a quiet disk: the file before is deleted and the disk's work on it
# (write-back, discards) is let finish before the next render starts.
def settle():
    os.sync()
    time.sleep(0.2)


walls, cpus, engines, replacing = [], [], [], []
for n in range(runs):
    settle()
    wall, cpu = render(f"{out}-{n}.wav")
    walls.append(wall)
    cpus.append(cpu)
    if n > 0:
        os.unlink(f"{out}-{n}.wav")
    engines.append(engine_ms())
with wave.open(f"{out}-0.wav") as w:
    seconds = w.getnframes() / w.getframerate()
os.rename(f"{out}-0.wav", out + ".wav")
for _ in range(runs):
    settle()
    replacing.append(render(out + ".wav")[0])
wall, cpu, engine = statistics.median(walls), statistics.median(cpus), statistics.median(engines)
print(f"cli_render_ms {wall * 1000:.2f}")
print(f"cli_render_cpu_ms {cpu * 1000:.2f}")
print(f"cli_times_real_time {seconds / wall:.1f}")
print(f"cli_render_replacing_ms {statistics.median(replacing) * 1000:.2f}")
print(f"engine_builtin_ms {engine:.2f}")
print(f"cli_vs_engine {wall * 1000 / engine:.3f}")
PY
