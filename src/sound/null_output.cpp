// SPDX-License-Identifier: GPL-3.0-or-later
// The silent output: a thread that renders the engine in real time and discards the sound.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "sound/audio_output.h"
#include "sound/sound_engine.h"

namespace tav::sound {

namespace {
class NullOutput : public AudioOutput {
public:
    NullOutput(SoundEngine& engine, int rate, int frames)
        : engine_(engine), rate_(rate), frames_(frames), buffer_(static_cast<std::size_t>(frames) * 2) {
        engine_.SetOutputRate(rate_);
        thread_ = std::thread([this] { Run(); });
    }
    ~NullOutput() override {
        stop_.store(true, std::memory_order_release);
        thread_.join();
    }
    bool isDevice() const override { return false; }
    int sampleRate() const override { return rate_; }
    int blockFrames() const override { return frames_; }
    long long callbacks() const override { return callbacks_.load(std::memory_order_acquire); }
    std::string name() const override { return "null"; }

private:
    // The audio thread: one block per block period, paced by the steady clock.
    void Run() {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        long long blocks = 0;
        while (!stop_.load(std::memory_order_acquire)) {
            engine_.Render(buffer_.data(), frames_);
            ++blocks;
            callbacks_.store(blocks, std::memory_order_release);
            const auto due = start + std::chrono::microseconds(blocks * frames_ * 1000000LL / rate_);
            std::this_thread::sleep_until(due);
        }
    }

    SoundEngine& engine_;
    int rate_;
    int frames_;
    std::vector<float> buffer_;
    std::atomic<bool> stop_{false};
    std::atomic<long long> callbacks_{0};
    std::thread thread_;
};
}  // namespace

int ClampBlockFrames(int frames) { return frames >= 64 && frames <= 2048 ? frames : DefaultBlockFrames; }

std::unique_ptr<AudioOutput> OpenNullOutput(SoundEngine& engine, const AudioConfig& config) {
    const int rate = config.sampleRate >= 8000 && config.sampleRate <= 384000 ? config.sampleRate : 48000;
    return std::make_unique<NullOutput>(engine, rate, ClampBlockFrames(config.frames));
}

}  // namespace tav::sound
