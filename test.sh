#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every test: the full suite, the core under AddressSanitizer and
# UndefinedBehaviorSanitizer, the playback race test under ThreadSanitizer, and the
# fuzzers for a few seconds each.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc)"
"$here/scripts/install-deps.sh"

step() { printf '\n== %s\n' "$*"; }

step "Build and run all tests (build/; benchmarks are built, not run)"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DTAVRELO_BENCH=ON >/dev/null
cmake --build "$here/build" -j"$jobs"
ctest --test-dir "$here/build" -j"$jobs" --output-on-failure --timeout 300

step "Core tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S "$here" -B "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTAVRELO_UI=OFF \
  -DTAVRELO_SANITIZE=address,undefined >/dev/null
cmake --build "$here/build-asan" -j"$jobs"
# The tests that open a real device run in the full suite only: the system's ALSA plugins
# they load keep small allocations of their own that the leak checker would report.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$here/build-asan" -j"$jobs" --output-on-failure --timeout 600 -E 'OutputFixture\.(RealDevice|WithoutTheSwitch)'

step "Playback under ThreadSanitizer (build-tsan/)"
cmake -S "$here" -B "$here/build-tsan" -DCMAKE_BUILD_TYPE=Debug -DTAVRELO_UI=OFF \
  -DTAVRELO_SANITIZE=thread >/dev/null
cmake --build "$here/build-tsan" -j"$jobs" \
  --target sound_playback_race_test sound_sound_engine_test sound_audio_output_test sound_stem_render_test \
  sound_idle_gate_test sound_block_file_writer_test
# The engine with its null output thread; the real-device tests are left to the full suite,
# since the system's sound libraries are not built for the race checker.
TSAN_OPTIONS=halt_on_error=1 \
  ctest --test-dir "$here/build-tsan" -j"$jobs" --output-on-failure --timeout 600 \
  -R "${TSAN_TESTS:-^(PlaybackRace\.|EngineFixture\.|IdleGate\.|OutputFixture\.NullOutput|StemFixture\.|BlockFileWriterTest\.)}"

# Each fuzz target runs for its time in seconds: "target:seconds".
fuzz_targets=(song_file_fuzz:30 settings_fuzz:15 pvi_fuzz:15 wave_file_fuzz:15 midi_export_fuzz:15 midi_import_fuzz:15 event_clip_fuzz:15)
step "Fuzzers (build-fuzz/): ${fuzz_targets[*]}"
cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVRELO_UI=OFF -DTAVRELO_TESTS=OFF -DTAVRELO_FUZZ=ON >/dev/null
cmake --build "$here/build-fuzz" -j"$jobs" --target "${fuzz_targets[@]%%:*}"
for entry in "${fuzz_targets[@]}"; do
  target="${entry%%:*}" seconds="${entry##*:}"
  mkdir -p "$here/build-fuzz/corpus/$target"
  # A target's committed seeds (tests/fuzz/seeds/TARGET) give it a valid input to start from.
  seeds=()
  [[ -d "$here/tests/fuzz/seeds/$target" ]] && seeds=("$here/tests/fuzz/seeds/$target")
  echo "-- $target, $seconds s"
  "$here/build-fuzz/$target" -max_total_time="$seconds" -print_final_stats=0 \
    "$here/build-fuzz/corpus/$target" "${seeds[@]}" 2>&1 | tail -n 3
done

echo
echo "All test stages passed."
