// SPDX-License-Identifier: GPL-3.0-or-later
// The idle gate: silence counted on the audio thread, the pause and resume on a control thread.
#include "sound/idle_gate.h"

#include <pthread.h>

#include <chrono>

namespace tav::sound {

namespace {
// How often the control thread looks for a pause request while the stream runs; the audio
// thread never wakes it (that would be a system call in the callback).
constexpr auto PollInterval = std::chrono::milliseconds(200);
}  // namespace

bool IsSilentBlock(const float* out, int frames) {
    // An OR of the bit patterns: no branch per sample, and -0.0f counts as sound (it is not
    // what a silent mix writes).
    const auto* bits = reinterpret_cast<const std::uint32_t*>(out);
    std::uint32_t any = 0;
    for (int i = 0; i < 2 * frames; ++i) any |= bits[i];
    return any == 0;
}

IdleGate::IdleGate(PausableStream& stream, std::int64_t idleFrames) : stream_(stream), idleFrames_(idleFrames) {
    if (idleFrames_ > 0) control_ = std::thread([this] { Control(); });
}

IdleGate::~IdleGate() { Stop(); }

void IdleGate::Stop() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (control_.joinable()) control_.join();
}

std::int64_t IdleGate::NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void IdleGate::BlockStarts() {
    if (idleFrames_ <= 0) return;
    seen_.store(posted_.load());
}

void IdleGate::BlockEnds(bool audible, bool busy, int frames) {
    if (idleFrames_ <= 0) return;
    const int block = blocksSinceResume_.load(std::memory_order_relaxed);
    blocksSinceResume_.store(block + 1, std::memory_order_relaxed);
    if (audible) {
        audibleBlocks_.fetch_add(1, std::memory_order_release);
        if (blocksBeforeSound_.load(std::memory_order_relaxed) < 0) {
            wakeToSound_.store(NowMicros() - resumePostMicros_.load(std::memory_order_relaxed),
                               std::memory_order_relaxed);
            blocksBeforeSound_.store(block, std::memory_order_release);
        }
    }
    if (audible || busy) {
        silentFrames_.store(0, std::memory_order_relaxed);
        State asked = State::PauseAsked;
        state_.compare_exchange_strong(asked, State::Running);
        return;
    }
    const std::int64_t silence = silentFrames_.load(std::memory_order_relaxed) + frames;
    silentFrames_.store(silence, std::memory_order_relaxed);
    if (silence < idleFrames_) return;
    // Everything posted up to this block's start has been applied, and it was silent.
    pauseSeen_.store(seen_.load());
    State running = State::Running;
    state_.compare_exchange_strong(running, State::PauseAsked);
}

void IdleGate::CommandPosted() {
    if (idleFrames_ <= 0) return;
    lastPostMicros_.store(NowMicros(), std::memory_order_relaxed);
    posted_.fetch_add(1);
    // Running: the audio thread drains the command with its next block. Otherwise the control
    // thread is pausing or has paused the stream: it resumes it for this command.
    if (state_.load() == State::Running) return;
    {
        std::lock_guard lock(mutex_);
        wakeAsked_ = true;
    }
    wake_.notify_one();
}

void IdleGate::Resume(std::unique_lock<std::mutex>& lock) {
    wakeAsked_ = false;
    silentFrames_.store(0, std::memory_order_relaxed);
    blocksSinceResume_.store(0, std::memory_order_relaxed);
    blocksBeforeSound_.store(-1, std::memory_order_relaxed);
    resumePostMicros_.store(lastPostMicros_.load(std::memory_order_relaxed), std::memory_order_relaxed);
    state_.store(State::Running);
    lock.unlock();
    const bool started = stream_.ResumeStream();
    lock.lock();
    if (!started) {
        state_.store(State::Paused);
        return;
    }
    resumes_.fetch_add(1, std::memory_order_release);
}

void IdleGate::Control() {
    pthread_setname_np(pthread_self(), "tavrelo-idle");
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (state_.load() == State::Paused) {
            // Nothing renders now: sleep until a command is posted.
            wake_.wait(lock, [this] { return quit_ || wakeAsked_; });
            if (!quit_) Resume(lock);
            continue;
        }
        wake_.wait_for(lock, PollInterval, [this] { return quit_ || wakeAsked_; });
        if (quit_) break;
        // While the stream runs a wake needs nothing: the next block drains the command.
        wakeAsked_ = false;
        State asked = State::PauseAsked;
        if (!state_.compare_exchange_strong(asked, State::Pausing)) continue;
        lock.unlock();
        stream_.PauseStream();
        lock.lock();
        pauses_.fetch_add(1, std::memory_order_release);
        state_.store(State::Paused);
        // A command posted after the last silent block started was not applied (or sounded in
        // a block that could no longer cancel the pause): resume at once for it.
        if (posted_.load() != pauseSeen_.load()) Resume(lock);
    }
}

IdleStats IdleGate::stats() const {
    IdleStats s;
    s.pauses = pauses_.load(std::memory_order_acquire);
    s.resumes = resumes_.load(std::memory_order_acquire);
    s.audibleBlocks = audibleBlocks_.load(std::memory_order_acquire);
    s.blocksBeforeSound = blocksBeforeSound_.load(std::memory_order_acquire);
    s.wakeToSoundMicros = s.blocksBeforeSound >= 0 ? wakeToSound_.load(std::memory_order_relaxed) : -1;
    return s;
}

}  // namespace tav::sound
