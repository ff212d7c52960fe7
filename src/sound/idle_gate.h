// SPDX-License-Identifier: GPL-3.0-or-later
// Pauses an output stream once the engine has been silent for a while, and starts it again
// when the UI posts the next command.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tav::sound {

// A stream that can be paused and resumed. Both calls come from the gate's control thread.
class PausableStream {
public:
    virtual ~PausableStream() = default;
    // Stops calling the engine; when it returns no render runs any more.
    virtual void PauseStream() = 0;
    // Starts calling the engine again, the first block as soon as it can; false when the
    // stream cannot start (it stays paused, and the next command tries again).
    virtual bool ResumeStream() = 0;
};

// True when every sample of the interleaved stereo block is +0.0f.
bool IsSilentBlock(const float* out, int frames);

// Counts what a pause and the first sound after a resume did, for tests and benchmarks.
struct IdleStats {
    long long pauses = 0;
    long long resumes = 0;
    // Blocks with sound in their output since the output opened.
    long long audibleBlocks = 0;
    // Blocks rendered after the last resume before the first audible one (0: the sound came
    // with the first block); -1 while nothing was heard since the last resume.
    int blocksBeforeSound = -1;
    // Microseconds from the post that woke the stream to the end of its first audible block,
    // or -1 as above.
    long long wakeToSoundMicros = -1;
};

// The audio side sees silence and asks for a pause; a control thread of its own pauses the
// stream (never the audio callback itself) and resumes it when a command is posted.
class IdleGate {
public:
    // idleFrames: silent frames in a row (while no song plays) before the stream pauses;
    // 0 never pauses. Starts the control thread; the stream must be running.
    IdleGate(PausableStream& stream, std::int64_t idleFrames);
    // Stops the control thread (as Stop does).
    ~IdleGate();
    IdleGate(const IdleGate&) = delete;
    IdleGate& operator=(const IdleGate&) = delete;

    // Audio thread only: before the block drains its commands.
    void BlockStarts();
    // Audio thread only: after the block. audible = some output sample was not zero; busy =
    // more may sound without a new command (a song clock runs, commands wait, or sound is
    // still on its way to the output). Only blocks that are neither count as silence. Never
    // blocks, allocates or frees.
    void BlockEnds(bool audible, bool busy, int frames);

    // UI thread: after a command was pushed. Resumes a paused stream.
    void CommandPosted();

    // Ends the control thread; the stream stays as it is (paused or running). Call before the
    // stream itself stops for good. UI thread.
    void Stop();

    // Any thread.
    bool paused() const { return state_.load() == State::Paused; }
    IdleStats stats() const;

private:
    enum class State : int { Running, PauseAsked, Pausing, Paused };
    void Control();
    void Resume(std::unique_lock<std::mutex>& lock);
    static std::int64_t NowMicros();

    PausableStream& stream_;
    const std::int64_t idleFrames_;

    std::atomic<State> state_{State::Running};
    std::atomic<std::uint64_t> posted_{0};     // commands posted so far
    std::atomic<std::uint64_t> seen_{0};       // posted_ as the latest block started
    std::atomic<std::uint64_t> pauseSeen_{0};  // seen_ of the block that asked for the pause
    std::atomic<std::int64_t> silentFrames_{0};
    std::atomic<std::int64_t> lastPostMicros_{0};

    std::atomic<long long> pauses_{0};
    std::atomic<long long> resumes_{0};
    std::atomic<long long> audibleBlocks_{0};
    std::atomic<int> blocksSinceResume_{0};
    std::atomic<int> blocksBeforeSound_{-1};
    std::atomic<std::int64_t> resumePostMicros_{0};
    std::atomic<long long> wakeToSound_{-1};

    std::mutex mutex_;  // the UI thread and the control thread only
    std::condition_variable wake_;
    bool wakeAsked_ = false;
    bool quit_ = false;
    std::thread control_;
};

}  // namespace tav::sound
