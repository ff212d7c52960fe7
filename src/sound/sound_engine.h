// SPDX-License-Identifier: GPL-3.0-or-later
// The sound engine: the channels, the sequencer and the audio render, fed by the UI thread
// through a wait-free command queue.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "song/song.h"
#include "sound/channel_table.h"
#include "sound/command_queue.h"
#include "sound/instrument_source.h"
#include "sound/peak_limiter.h"
#include "sound/resampler.h"
#include "sound/sample_buffer.h"
#include "sound/sequencer.h"
#include "sound/wave_bank.h"

namespace tav::sound {

class IdleGate;

// The fixed master gain: a song at default volumes measures about -16 LUFS and one
// full-scale note at volume 254 peaks near -17 dBFS; the peak limiter catches the sums of
// many loud tracks.
inline constexpr float MasterGain = 0.14f;
inline constexpr int DefaultSampleRate = 48000;

// The position the sequencer publishes for the player window and the view.
struct PlayDisplay {
    int position = 0;  // the step that the next tick plays
    int measure = 0;   // of the step last played (or seeked to)
    int step = 0;
};

// One per song. Methods marked "UI thread" must all be called from one thread (the UI
// thread, or a test's or render's only thread); Render is the audio thread's.
// The engine never allocates, frees, waits or does I/O inside Render.
class SoundEngine {
public:
    // Whether SetResampler may change the first choice. An engine whose choice is Fixed (an
    // offline render) and linear builds none of the sinc resampler's sample data.
    enum class ResamplerChoice { Changeable, Fixed };

    // `song` and `source` must outlive the engine. Loads the system sounds from `source`.
    // `resampler` is the first choice of SetResampler; the sinc tables are built only when
    // sinc is chosen (here or there), never for a linear engine.
    SoundEngine(const song::Song& song, const InstrumentSource& source, Resampler resampler = Resampler::Sinc,
                ResamplerChoice choice = ResamplerChoice::Changeable);
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Output rate in Hz (8000..384000). UI thread, only while no audio thread runs Render.
    void SetOutputRate(int rate);
    int outputRate() const { return outputRate_; }
    // Whether Render clamps its output to -1..1 after the limiter (the last guard; on unless
    // turned off). An offline render whose every sample is clamped again on its way into the
    // file leaves it out. UI thread, only while no audio thread runs Render.
    void SetOutputClamp(bool on) { clampOutput_ = on; }
    // Frames by which the output lags the mix (the peak limiter's look-ahead): a tick or
    // preview that the mix sounds at frame f is heard at output frame f + outputLatency().
    int outputLatency() const { return limiter_.latency(); }
    // How the mix converts the channels' rates to the output's; any thread but the audio
    // thread (the first choice of sinc builds the shared tables), taking effect at the next
    // block. An engine of a fixed choice keeps it.
    void SetResampler(Resampler resampler) {
        if (choice_ != ResamplerChoice::Fixed) StoreResampler(resampler);
    }
    Resampler resampler() const { return sinc_.load(std::memory_order_relaxed) ? Resampler::Sinc : Resampler::Linear; }
    // The gate that pauses the output while idle (nullptr: none); Render tells it about each
    // block and Post wakes it. UI thread, only while no audio thread runs Render.
    void AttachIdleGate(IdleGate* gate) { idleGate_ = gate; }

    // Instruments. UI thread; the new buffers are handed to the audio thread.
    // Loads "WAVE100" from the source: 1, or 0 when it is missing or short.
    int LoadWaveBank();
    int FreeWaveBank();
    // 0 when waveNumber is not 0..99 (nothing changes); else 1.
    int SetMelodyWave(int track, int waveNumber, int pipi);
    // 1 on success; 0 when the sample is missing or unreadable (the slot is then silent).
    int LoadDrum(std::string_view name, int slot);

    // Previews, outside playback. UI thread; post to the audio thread.
    // Blocks the caller for `ms` milliseconds on a melody track (then stops the note);
    // returns at once on a drum track.
    void PlayPreviewNote(int track, int key, int frequency, int ms);
    void StartPreviewNote(int track, int key, int frequency, int twin);
    void StopPreviewNote(int track, int key, int twin);
    void StopAllNotes();
    // Releases every sounding melody note (it ends on its cycle boundary). UI thread.
    void ReleaseAllVoices();
    // Plays a built-in sound ("METRO01", "METRO02", "CAT") on the system channel. UI thread.
    void PlaySystemSound(std::string_view name);

    // Playback. UI thread. Start and Stop take the song's playGuard briefly.
    void SeekPlayback(int position);
    void StartPlayback(int position);
    // Stops the ticks; with silence also every note (StopAllNotes).
    void StopPlayback(bool silence = true);
    bool playing() const { return playing_.load(std::memory_order_acquire); }
    // Any thread.
    void SetPlaybackPreferences(const PlaybackPreferences& prefs);
    // Tracks whose bit is clear play muted; with useSongMutes false the song's mute flags are
    // ignored. UI thread.
    void SetAudibleTracks(std::uint16_t mask, bool useSongMutes = true);

    // Published by the ticks; any thread.
    PlayDisplay ReadPlayDisplay() const;
    // The newest view scroll a tick asked for since the last call, if any. UI thread.
    bool TakeViewScroll(int& x);
    // Ticks run since the last StartPlayback; any thread.
    std::int64_t ticksPlayed() const { return ticksPlayed_.load(std::memory_order_acquire); }

    // Frees the buffers the audio thread has finished with. UI thread; every UI method
    // calls it, and a UI timer should too.
    void CollectGarbage();

    // Renders `frames` frames of interleaved float stereo into `out`: drains the commands,
    // runs each tick at its exact sample and mixes. Audio thread only.
    void Render(float* out, int frames);

    // State of the audio side, for tests that drive Render on their own thread.
    const ChannelTable& channels() const { return table_; }
    const Sequencer& sequencer() const { return sequencer_; }
    const song::Song& song() const { return song_; }

private:
    enum class CommandType : std::uint8_t {
        SetMelodyBank,
        SetDrum,
        StartPreview,
        StopPreview,
        StopAll,
        ReleaseAll,
        PlaySystem,
        StartClock,
        StopClock,
    };
    struct Command {
        CommandType type = CommandType::StopAll;
        std::int16_t track = 0;
        std::int16_t key = 0;
        std::int16_t twin = 0;
        std::uint32_t value = 0;
        std::uint32_t serial = 0;  // StartClock: the playback it belongs to
        Retirable* payload = nullptr;
        const SampleBuffer* sound = nullptr;
    };
    static constexpr std::size_t QueueSize = 1024;
    static constexpr int MixFrames = 1024;

    void Post(const Command& command);
    void Apply(const Command& command);
    void DrainCommands();
    // Publishes position and its measure and step. UI thread, holding the song's playGuard.
    void PublishSeek(int position);
    bool RunTick();
    void PlayClick(const SampleBuffer* sound);
    std::int64_t TickFrame(std::int64_t k) const;

    const song::Song& song_;
    const InstrumentSource& source_;
    int outputRate_ = DefaultSampleRate;
    IdleGate* idleGate_ = nullptr;
    WaveBank bank_;
    std::array<std::unique_ptr<SampleBuffer>, 3> systemSounds_;  // METRO01, METRO02, CAT

    // UI thread -> audio thread, and the buffers coming back.
    SpscQueue<Command, QueueSize> commands_;
    SpscQueue<Retirable*, QueueSize * 2> retired_;

    // Audio thread only.
    ChannelTable table_;
    std::array<Retirable*, MelodyTracks> melodyBanks_{};  // what the channels play now
    std::array<Retirable*, DrumSlots> drumBuffers_{};
    std::array<float, MixFrames * 2> mix_{};
    PeakLimiter limiter_;
    std::atomic<const SincTable*> sinc_{nullptr};  // null: linear
    void StoreResampler(Resampler resampler) {
        sinc_.store(resampler == Resampler::Sinc ? &SincTable::Shared() : nullptr, std::memory_order_release);
    }
    ResamplerChoice choice_ = ResamplerChoice::Changeable;
    bool sincData_ = true;  // the sample buffers carry the sinc resampler's data
    bool clampOutput_ = true;
    bool clockActive_ = false;
    std::int64_t clockFrames_ = 0;  // frames since the start of playback
    std::int64_t nextTick_ = 0;     // index of the next tick
    std::uint32_t clockWait_ = 1;
    std::uint32_t clockSerial_ = 0;  // the playback whose StartClock set the clock
    std::uint64_t clockMs_ = 0;      // whole milliseconds of audio rendered, for the throttle
    std::uint64_t msRemainder_ = 0;  // frames x 1000 not yet a whole millisecond

    // Guarded by the song's playGuard.
    Sequencer sequencer_;
    bool running_ = false;
    std::uint32_t playbackSerial_ = 0;  // counts StartPlayback calls

    std::atomic<bool> playing_{false};
    std::atomic<bool> metronome_{false};
    std::atomic<bool> smoothScroll_{false};
    std::atomic<int> noteWidth_{16};
    std::atomic<int> publishedPosition_{0};
    std::atomic<std::uint64_t> publishedDisplay_{0};  // measure << 32 | step
    std::atomic<std::uint64_t> publishedScroll_{0};   // serial << 32 | step
    std::uint32_t takenScrollSerial_ = 0;             // UI thread
    std::atomic<std::int64_t> ticksPlayed_{0};
};

}  // namespace tav::sound
