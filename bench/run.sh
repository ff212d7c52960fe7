#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark named in bench/goals.txt once and prints one table: figure, value,
# goal, verdict. Usage: bench/run.sh [BUILD_DIR]   (build with -DTAVRELO_BENCH=ON first)
#   QUICK=1 leaves out the scripts that take a minute (CPU use);
#   PIN=N runs the benchmark programs on core N (taskset), as paired measurements are made;
#   a program named "NAME@all-cores" in goals.txt is NAME run again on every core (for the
#   figures of work spread over threads), with only the benchmarks of those rows.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
goals="$here/goals.txt"
out="$(mktemp -d /tmp/tavrelo-bench-XXXXXX)"
trap 'rm -rf "$out"' EXIT
pin=()
[[ -n "${PIN:-}" ]] && command -v taskset >/dev/null && pin=(taskset -c "$PIN")

programs="$(grep -v '^#' "$goals" | awk -F'|' 'NF >= 6 { gsub(/ /, "", $2); print $2 }' | awk '!seen[$0]++')"
for program in $programs; do
  if [[ "$program" == *@all-cores ]]; then
    base="${program%@all-cores}"
    [[ -x "$build/$base" ]] || continue
    echo "-- $program" >&2
    # The rows' benchmark names, each matched whole.
    filter="$(python3 -c '
import re, sys
names = []
for line in open(sys.argv[1]):
    parts = [p.strip() for p in line.split("|")]
    if not line.startswith("#") and len(parts) >= 6 and parts[1].replace(" ", "") == sys.argv[2]:
        names += [n.strip() for n in parts[2].split(" vs ")]
print("|".join("^" + re.escape(n) + "$" for n in names))' "$goals" "$program")"
    "$build/$base" --benchmark_filter="$filter" --benchmark_out="$out/$program.json" --benchmark_out_format=json \
      >/dev/null 2>"$out/$program.err" || echo "   $program failed" >&2
  elif [[ "$program" == *.sh ]]; then
    [[ -n "${QUICK:-}" && "$program" == cpu_use.sh ]] && continue
    echo "-- $program" >&2
    "$here/$program" "$build" >"$out/$program.txt" 2>"$out/$program.err" || echo "   $program failed" >&2
  elif [[ -x "$build/$program" ]]; then
    echo "-- $program" >&2
    "${pin[@]}" "$build/$program" --benchmark_out="$out/$program.json" --benchmark_out_format=json \
      >/dev/null 2>"$out/$program.err" || echo "   $program failed" >&2
  fi
done

python3 - "$goals" "$out" <<'PY'
import json, os, re, sys

goals_path, out = sys.argv[1], sys.argv[2]
to_ns = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

def results(program):
    """name -> entry for a benchmark program, name -> value for a script; None if not run."""
    path = os.path.join(out, program + (".txt" if program.endswith(".sh") else ".json"))
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        return None
    if program.endswith(".sh"):
        values = {}
        for line in open(path):
            parts = line.split()
            if len(parts) == 2:
                try:
                    values[parts[0]] = {"value": float(parts[1])}
                except ValueError:
                    pass
        return values
    return {b["name"]: b for b in json.load(open(path)).get("benchmarks", [])}

def value_of(entry, field, unit):
    m = re.fullmatch(r"([A-Za-z_]+)(?:([*/])([0-9.]+))?", field)
    name, op, factor = m.group(1), m.group(2), m.group(3)
    if name in ("real_time", "cpu_time"):
        v = entry[name] * to_ns[entry.get("time_unit", "ns")]
        v = v / to_ns[unit] if unit in to_ns else v
    else:
        v = float(entry[name])
    if op == "*":
        v *= float(factor)
    elif op == "/":
        v /= float(factor)
    return v

rows = []
for line in open(goals_path):
    if line.startswith("#") or line.count("|") < 5:
        continue
    figure, program, bench, field, unit, goal = [p.strip() for p in line.split("|")[:6]]
    data = results(program)
    value, verdict = None, ""
    if data is None:
        verdict = "not run" if program.endswith(".sh") else "not built"
    else:
        try:
            names = [n.strip() for n in bench.split(" vs ")]
            values = [value_of(data[n], field, "ratio" if len(names) == 2 else unit) for n in names]
            value = values[0] / values[1] if len(values) == 2 else values[0]
        except (KeyError, ZeroDivisionError):
            verdict = "no figure"
    if value is not None:
        m = re.fullmatch(r"(<=|>=)\s*([0-9.]+)", goal)
        if m:
            target = float(m.group(2))
            verdict = "met" if (value <= target if m.group(1) == "<=" else value >= target) else "MISSED"
        else:
            verdict = "-"
    shown = "-" if value is None else (f"{value:.3g}" if abs(value) < 100 else f"{value:.0f}")
    rows.append((figure, f"{shown} {unit}" if value is not None else "-", goal if goal != "-" else "", verdict))

widths = [max(len(r[i]) for r in rows + [("figure", "value", "goal", "verdict")]) for i in range(4)]
fmt = "  ".join("{:<%d}" % w for w in widths)
print(fmt.format("figure", "value", "goal", "verdict"))
print(fmt.format(*["-" * w for w in widths]))
for r in rows:
    print(fmt.format(*r))
PY
