// SPDX-License-Identifier: GPL-3.0-or-later
// The silent output: a thread that renders the engine in real time and discards the sound.
#include <algorithm>
#include <atomic>
#include <pthread.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "sound/audio_output.h"
#include "sound/sound_engine.h"

namespace tav::sound {

namespace {
class NullOutput : public AudioOutput, private PausableStream {
public:
    NullOutput(SoundEngine& engine, int rate, int frames, int idleMs)
        : engine_(engine), rate_(rate), frames_(frames), buffer_(static_cast<std::size_t>(frames) * 2),
          gate_(*this, static_cast<std::int64_t>(idleMs) * rate / 1000) {
        engine_.SetOutputRate(rate_);
        engine_.AttachIdleGate(&gate_);
        thread_ = std::thread([this] { Run(); });
    }
    ~NullOutput() override {
        gate_.Stop();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        resumed_.notify_all();
        thread_.join();
        engine_.AttachIdleGate(nullptr);
    }
    bool isDevice() const override { return false; }
    int sampleRate() const override { return rate_; }
    int blockFrames() const override { return frames_; }
    long long callbacks() const override { return callbacks_.load(std::memory_order_acquire); }
    std::string name() const override { return "null"; }
    bool paused() const override { return gate_.paused(); }
    IdleStats idleStats() const override { return gate_.stats(); }

private:
    // The gate's control thread: parks the audio thread between two blocks.
    void PauseStream() override {
        std::unique_lock lock(mutex_);
        pauseAsked_ = true;
        parkedChanged_.wait(lock, [this] { return parked_ || stop_; });
    }
    bool ResumeStream() override {
        {
            std::lock_guard lock(mutex_);
            pauseAsked_ = false;
        }
        resumed_.notify_all();
        return true;
    }

    // The audio thread: one block per block period, paced by the steady clock; after a pause
    // the first block renders at once.
    void Run() {
        // Named, so per-thread CPU figures tell it from the UI thread.
        pthread_setname_np(pthread_self(), "tavrelo-audio");
        using clock = std::chrono::steady_clock;
        auto start = clock::now();
        long long blocks = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (stop_) return;
                if (pauseAsked_) {
                    parked_ = true;
                    parkedChanged_.notify_all();
                    resumed_.wait(lock, [this] { return !pauseAsked_ || stop_; });
                    parked_ = false;
                    if (stop_) return;
                    start = clock::now();
                    blocks = 0;
                }
            }
            engine_.Render(buffer_.data(), frames_);
            ++blocks;
            callbacks_.fetch_add(1, std::memory_order_acq_rel);
            const auto due = start + std::chrono::microseconds(blocks * frames_ * 1000000LL / rate_);
            std::this_thread::sleep_until(due);
        }
    }

    SoundEngine& engine_;
    int rate_;
    int frames_;
    std::vector<float> buffer_;
    std::atomic<long long> callbacks_{0};
    // The pause hand-shake with the gate's control thread; the audio thread takes the mutex
    // only between blocks, and only the control thread holds it otherwise (briefly).
    std::mutex mutex_;
    std::condition_variable parkedChanged_;
    std::condition_variable resumed_;
    bool pauseAsked_ = false;
    bool parked_ = false;
    bool stop_ = false;
    IdleGate gate_;
    std::thread thread_;
};
}  // namespace

int ClampBlockFrames(int frames) { return frames >= 64 && frames <= 2048 ? frames : DefaultBlockFrames; }

std::unique_ptr<AudioOutput> OpenNullOutput(SoundEngine& engine, const AudioConfig& config) {
    const int rate = config.sampleRate >= 8000 && config.sampleRate <= 384000 ? config.sampleRate : 48000;
    return std::make_unique<NullOutput>(engine, rate, ClampBlockFrames(config.frames), std::max(config.idleMs, 0));
}

}  // namespace tav::sound
