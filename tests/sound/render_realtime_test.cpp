// SPDX-License-Identifier: GPL-3.0-or-later
// The audio side's rules, counted: Render allocates nothing, frees nothing and never waits on
// a mutex, while the UI thread swaps buffers, previews, stops and starts, mutes and holds the
// song's lock.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "song/drum_names.h"
#include "song/song.h"
#include "sound/engine_sound.h"
#include "sound/sequencer.h"
#include "sound/song_fixture.h"
#include "sound/sound_engine.h"
#include "sound/test_instruments.h"

namespace {

// Counting is on only for the thread that sets its flag (the audio thread of the test).
thread_local bool counting = false;
std::atomic<long> allocations{0};
std::atomic<long> frees{0};
std::atomic<long> blockingLocks{0};
std::atomic<long> tryLocks{0};

}  // namespace

// The program's allocation and lock calls, counted on the flagged thread.
namespace {

// Not inlined: the compiler would otherwise see through malloc into its callers and warn.
[[gnu::noinline]] void* CountedAllocation(std::size_t size) {
    if (counting) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void CountedFree(void* p) {
    if (counting && p) frees.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

using LockFunction = int (*)(pthread_mutex_t*);
// Looked up before main, while only one thread runs.
LockFunction realLock = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
LockFunction realTryLock = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));

}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
    if (counting) blockingLocks.fetch_add(1, std::memory_order_relaxed);
    if (!realLock) realLock = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    return realLock(mutex);
}
extern "C" int pthread_mutex_trylock(pthread_mutex_t* mutex) {
    if (counting) tryLocks.fetch_add(1, std::memory_order_relaxed);
    if (!realTryLock) realTryLock = reinterpret_cast<LockFunction>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));
    return realTryLock(mutex);
}

namespace tav::sound {
namespace {

struct Counts {
    long allocations, frees, blockingLocks, tryLocks;
};

Counts Read() { return {allocations.load(), frees.load(), blockingLocks.load(), tryLocks.load()}; }

void ResetCounts() {
    allocations = 0;
    frees = 0;
    blockingLocks = 0;
    tryLocks = 0;
}

// The counters see what they are meant to see: a thread that allocates, frees and locks.
TEST(RenderRealtime, CountersSeeAllocationsFreesAndLocks) {
    ResetCounts();
    std::mutex m;
    std::thread([&] {
        counting = true;
        std::vector<int>* v = new std::vector<int>(100);
        delete v;
        { std::lock_guard lock(m); }
        { std::unique_lock lock(m, std::try_to_lock); }
        counting = false;
    }).join();
    const Counts c = Read();
    EXPECT_GE(c.allocations, 2);  // the vector and its buffer
    EXPECT_GE(c.frees, 2);
    EXPECT_EQ(c.blockingLocks, 1);
    EXPECT_EQ(c.tryLocks, 1);
    // Another thread's work is not counted.
    std::vector<int> here(10);
    { std::lock_guard lock(m); }
    EXPECT_EQ(Read().allocations, c.allocations);
    EXPECT_EQ(Read().blockingLocks, c.blockingLocks);
}

TEST(RenderRealtime, RenderNeitherAllocatesNorFreesNorWaits) {
    test::TestInstruments data;
    auto song = test::MakeSong();
    song->wait = 1;
    song->repeatStart = 0;
    song->repeatEnd = 64;
    test::FillEveryTrack(*song);
    SoundEngine engine(*song, data);
    EngineSound sound(engine);
    engine.LoadWaveBank();
    PlaybackPreferences prefs;
    prefs.metronome = true;
    prefs.smoothScroll = true;
    engine.SetPlaybackPreferences(prefs);
    engine.StartPlayback(0);

    constexpr int Blocks = 4000;
    constexpr int Frames = 256;
    ResetCounts();
    constexpr int MinRounds = 50;
    std::atomic<int> rendered{0};
    std::atomic<int> rounds{0};
    std::atomic<bool> audioDone{false};
    std::atomic<long> ticksSeen{0};
    std::thread audio([&] {
        std::vector<float> out(Frames * 2);
        float* buffer = out.data();
        counting = true;
        // At least Blocks blocks, and on until the UI thread has acted often enough: under load
        // the audio loop may otherwise finish before the UI thread got its turns.
        for (int b = 0; b < Blocks || rounds.load(std::memory_order_acquire) < MinRounds; ++b) {
            engine.Render(buffer, Frames);
            // Restarts reset the count: the most seen at once shows that ticks ran.
            ticksSeen = std::max<long>(ticksSeen.load(), static_cast<long>(engine.ticksPlayed()));
            rendered.store(b + 1, std::memory_order_release);
            std::this_thread::yield();  // lets the UI thread act between blocks
        }
        counting = false;
        audioDone.store(true, std::memory_order_release);
    });

    // The UI thread meanwhile: buffer swaps, previews, stop and start, mutes, and the song's
    // lock held across several blocks.
    int round = 0;
    while (!audioDone.load(std::memory_order_acquire)) {
        rounds.store(++round, std::memory_order_release);
        song->muted[static_cast<std::size_t>(round % 16)] ^= 1;
        sound.SetMelodyWave(round % 8, round % 100, round % 2);
        sound.LoadDrum(song::DrumNameTable[static_cast<std::size_t>(round % 3)], round % 8);
        sound.StartPreviewNote(round % 16, 30 + round % 50);
        sound.StopPreviewNote();
        engine.StartPreviewNote(round % 8, 40, 1000, round % 2);
        engine.StopPreviewNote(round % 8, 40, round % 2);
        if (round % 7 == 0) {
            engine.StopPlayback(round % 14 == 0);
            engine.StartPlayback(round % 32);
        }
        if (round % 5 == 0) {
            std::lock_guard lock(song->playGuard);
            const int until = rendered.load() + 3;
            while (rendered.load(std::memory_order_acquire) < until && !audioDone.load(std::memory_order_acquire))
                std::this_thread::yield();
        }
        engine.CollectGarbage();
        std::this_thread::yield();
    }
    audio.join();
    engine.StopPlayback();
    engine.CollectGarbage();

    const Counts c = Read();
    EXPECT_EQ(c.allocations, 0);
    EXPECT_EQ(c.frees, 0);
    EXPECT_EQ(c.blockingLocks, 0);
    // The ticks did run, and took the song's lock only by trying.
    EXPECT_GT(c.tryLocks, 0);
    EXPECT_GT(ticksSeen.load(), 0);
    EXPECT_GE(round, MinRounds);
}

}  // namespace
}  // namespace tav::sound
