// SPDX-License-Identifier: GPL-3.0-or-later
// The sound engine: command hand-over between the threads, the sample-exact tick schedule
// and the block render.
#include "sound/sound_engine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "song/drum_names.h"
#include "sound/idle_gate.h"
#include "sound/voicing.h"
#include "sound/wave_file.h"

namespace tav::sound {

namespace {
// Splits playback between a UI thread and an audio thread. The UI methods check their arguments,
// load and build buffers, then Post a Command; Render drains that queue at the start of a block,
// mixes the channels in chunks and ends a chunk early where a sequencer tick is due. Replaced
// buffers travel back through a second queue for CollectGarbage to delete, so the audio thread
// frees nothing. The song's playGuard protects the sequencer, the running flag and the playback
// serial, while position, measure and scroll come back through atomics.
constexpr std::array<std::string_view, 3> SystemSoundNames = {"METRO01", "METRO02", "CAT"};

// Folds only ASCII a-z by subtracting 32, so the result does not depend on the locale: "cat"
// matches "CAT" because 'a' (97) becomes 'A' (65). The length test comes first, which keeps b[i]
// in range.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

// Returns null for a sound that cannot be read or has no samples. Callers take null as silence:
// PlaySystemSound skips it and a drum slot is attached to nothing.
std::unique_ptr<SampleBuffer> LoadWaveSound(const InstrumentSource& source, std::string_view name, bool sincData) {
    const WaveData wave = ReadWaveData(source.Find(name));
    if (!wave.ok || wave.samples.empty()) return nullptr;
    auto buffer = std::make_unique<SampleBuffer>();
    buffer->Assign(wave.samples.data(), wave.samples.size(), wave.sampleRate, sincData);
    return buffer;
}
}  // namespace

// A changeable engine prepares sinc data even when it starts out linear, because a later
// SetResampler does not rebuild buffers that are already loaded. sincData_ is settled in the
// initializer list, before the system sounds are loaded with it.
SoundEngine::SoundEngine(const song::Song& song, const InstrumentSource& source, Resampler resampler,
                         ResamplerChoice choice)
    : song_(song),
      source_(source),
      choice_(choice),
      sincData_(choice == ResamplerChoice::Changeable || resampler == Resampler::Sinc) {
    StoreResampler(resampler);
    for (std::size_t i = 0; i < SystemSoundNames.size(); ++i)
        systemSounds_[i] = LoadWaveSound(source_, SystemSoundNames[i], sincData_);
}

SoundEngine::~SoundEngine() {
    // No audio thread runs any more: take back every buffer the channels still hold.
    CollectGarbage();
    // Commands that were never applied still own their payloads, so they are emptied here;
    // deleting a null payload does nothing.
    Command c;
    while (commands_.Pop(c)) delete c.payload;
    // The channels let go of their buffers before the banks and drums below are deleted, so none
    // is left pointing at freed samples.
    for (auto& track : table_.melody)
        for (auto& octave : track)
            for (auto& channel : octave) channel.Attach(nullptr);
    for (auto& channel : table_.drum) channel.Attach(nullptr);
    for (Retirable* bank : melodyBanks_) delete bank;
    for (Retirable* drum : drumBuffers_) delete drum;
}

void SoundEngine::SetOutputRate(int rate) {
    // The lower bound also keeps outputRate_ above zero, which Render relies on when it divides by
    // it.
    outputRate_ = std::clamp(rate, 8000, 384000);
    limiter_.SetRate(outputRate_);
}

int SoundEngine::LoadWaveBank() { return bank_.LoadWaveBank(source_.Find("WAVE100")); }

int SoundEngine::FreeWaveBank() { return bank_.FreeWaveBank(); }

int SoundEngine::SetMelodyWave(int track, int waveNumber, int pipi) {
    if (waveNumber < 0 || waveNumber >= WaveCount) return 0;
    if (track < 0 || track >= MelodyTracks) return 0;
    // The buffers are built on the calling thread, since the audio thread must not allocate.
    // Ownership then moves into the command: Apply keeps the bank, or Post deletes it if the queue
    // stays full.
    std::unique_ptr<MelodyBank> bank = BuildMelodyBuffers(bank_.Wave(waveNumber), pipi, sincData_);
    Command c;
    c.type = CommandType::SetMelodyBank;
    c.track = static_cast<std::int16_t>(track);
    c.payload = bank.release();
    Post(c);
    return 1;
}

int SoundEngine::LoadDrum(std::string_view name, int slot) {
    if (slot < 0 || slot >= DrumSlots) return 0;
    std::unique_ptr<SampleBuffer> buffer = LoadWaveSound(source_, name, sincData_);
    // A missing sample still replaces the old one: the slot stays silent.
    Command c;
    c.type = CommandType::SetDrum;
    c.track = static_cast<std::int16_t>(slot);
    c.payload = buffer.release();
    Post(c);
    // Only tests whether a sample was loaded. The pointer must not be followed here, as the audio
    // thread or a failed Post may own or have deleted the buffer by now.
    return c.payload != nullptr ? 1 : 0;
}

void SoundEngine::PlayPreviewNote(int track, int key, int frequency, int ms) {
    // Checked here as well as in StartPreviewNote, otherwise a rejected note would still block the
    // caller for the whole duration.
    if (key < 0 || key > 95 || track < 0 || track >= song::TrackCount) return;
    const auto start = std::chrono::steady_clock::now();
    StartPreviewNote(track, key, frequency, 0);
    if (song::IsDrumTrack(track)) return;
    // The deadline counts from before the note was posted, so time spent waiting for room in the
    // queue is part of ms and not added to it.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(std::max(ms, 0)));
    StopPreviewNote(track, key, 0);
}

void SoundEngine::StartPreviewNote(int track, int key, int frequency, int twin) {
    if (key < 0 || key > 95 || track < 0 || track >= song::TrackCount) return;
    Command c;
    c.type = CommandType::StartPreview;
    c.key = static_cast<std::int16_t>(key);
    c.track = static_cast<std::int16_t>(track);
    c.twin = static_cast<std::int16_t>(twin & 1);
    // The command's value is unsigned, so a negative frequency is raised to 0 instead of wrapping
    // to a huge one.
    c.value = static_cast<std::uint32_t>(std::max(frequency, 0));
    Post(c);
}

void SoundEngine::StopPreviewNote(int track, int key, int twin) {
    if (key < 0 || key > 95 || track < 0 || track >= song::TrackCount) return;
    Command c;
    c.type = CommandType::StopPreview;
    c.key = static_cast<std::int16_t>(key);
    c.track = static_cast<std::int16_t>(track);
    c.twin = static_cast<std::int16_t>(twin & 1);
    Post(c);
}

void SoundEngine::StopAllNotes() {
    Command c;
    c.type = CommandType::StopAll;
    Post(c);
}

// Packs one bit per melody track: with pipi set on tracks 0 and 3, value is 1 + 8 = 9, and Apply
// reads track 3 back as (9 >> 3) & 1 = 1.
void SoundEngine::ReleaseAllVoices() {
    Command c;
    c.type = CommandType::ReleaseAll;
    // The pipi flags travel with the command: the audio thread does not read the song here.
    for (int t = 0; t < MelodyTracks; ++t)
        if (song_.track(t).pipi != 0) c.value |= 1u << t;
    Post(c);
}

void SoundEngine::PlaySystemSound(std::string_view name) {
    for (std::size_t i = 0; i < SystemSoundNames.size(); ++i) {
        if (!SameName(name, SystemSoundNames[i]) || !systemSounds_[i]) continue;
        Command c;
        c.type = CommandType::PlaySystem;
        c.sound = systemSounds_[i].get();
        Post(c);
    }
}

void SoundEngine::PublishSeek(int position) {
    // The measure and step of the new position, until a tick shows the step it plays.
    const int stepsPerBeat = song_.stepsPerBeat > 0 ? song_.stepsPerBeat : 1;
    // Non-positive song fields count as 1, so m is never zero in the divisions below. With 4 beats
    // of 4 steps, m is 16 and position 37 gives measure 2, step 5.
    const int m = song_.beatsPerMeasure > 0 ? song_.beatsPerMeasure * stepsPerBeat : stepsPerBeat;
    publishedDisplay_.store(static_cast<std::uint64_t>(static_cast<std::uint32_t>(position / m)) << 32 |
                                static_cast<std::uint32_t>(position % m),
                            std::memory_order_release);
    publishedPosition_.store(position, std::memory_order_release);
}

// Leaves the clock alone: during playback the next tick still comes at its scheduled frame, but
// plays from the new position.
void SoundEngine::SeekPlayback(int position) {
    CollectGarbage();
    std::lock_guard lock(song_.playGuard);
    sequencer_.SeekPlayback(song_, position);
    PublishSeek(position);
}

void SoundEngine::StartPlayback(int position) {
    CollectGarbage();
    std::uint32_t wait = 1;
    std::uint32_t serial = 0;
    {
        std::lock_guard lock(song_.playGuard);
        sequencer_.SeekPlayback(song_, position);
        running_ = true;
        // Raised under the same lock as the seek, so a clock left from an earlier playback no
        // longer matches and RunTick switches it off.
        serial = ++playbackSerial_;
        // A wait of 0 would put every tick at frame 0, and the loop in Render would never get past
        // them.
        wait = std::max<std::uint32_t>(song_.wait, 1);
        PublishSeek(position);
    }
    // Reset before StartClock is posted, so that no tick of the new playback is wiped from the
    // count.
    ticksPlayed_.store(0, std::memory_order_release);
    playing_.store(true, std::memory_order_release);
    Command c;
    c.type = CommandType::StartClock;
    c.value = wait;
    c.serial = serial;
    Post(c);
}

void SoundEngine::StopPlayback(bool silence) {
    {
        // Once this lock is released no further tick runs.
        std::lock_guard lock(song_.playGuard);
        running_ = false;
    }
    Command c;
    c.type = CommandType::StopClock;
    Post(c);
    // Posted after the ticks have been stopped, so no later tick can start a note that this
    // command would miss.
    if (silence) StopAllNotes();
    playing_.store(false, std::memory_order_release);
}

void SoundEngine::SetPlaybackPreferences(const PlaybackPreferences& prefs) {
    metronome_.store(prefs.metronome, std::memory_order_relaxed);
    smoothScroll_.store(prefs.smoothScroll, std::memory_order_relaxed);
    noteWidth_.store(std::clamp(prefs.noteWidth, 4, 16), std::memory_order_relaxed);
}

void SoundEngine::SetAudibleTracks(std::uint16_t mask, bool useSongMutes) {
    std::lock_guard lock(song_.playGuard);
    sequencer_.audibleTracks = mask;
    sequencer_.useSongMutes = useSongMutes;
}

// Measure and step share one atomic and so belong together; position is loaded separately and may
// come from a neighbouring tick.
PlayDisplay SoundEngine::ReadPlayDisplay() const {
    PlayDisplay d;
    d.position = publishedPosition_.load(std::memory_order_acquire);
    const std::uint64_t packed = publishedDisplay_.load(std::memory_order_acquire);
    d.measure = static_cast<int>(static_cast<std::uint32_t>(packed >> 32));
    d.step = static_cast<int>(static_cast<std::uint32_t>(packed));
    return d;
}

// A new serial marks a new request, even for an unchanged x. Requests between two calls collapse
// into the newest, and both serials start at 0, so nothing is reported before the first scroll.
bool SoundEngine::TakeViewScroll(int& x) {
    const std::uint64_t packed = publishedScroll_.load(std::memory_order_acquire);
    const auto serial = static_cast<std::uint32_t>(packed >> 32);
    if (serial == takenScrollSerial_) return false;
    takenScrollSerial_ = serial;
    x = static_cast<int>(static_cast<std::uint32_t>(packed));
    return true;
}

void SoundEngine::CollectGarbage() {
    Retirable* item = nullptr;
    while (retired_.Pop(item)) delete item;
}

void SoundEngine::Post(const Command& command) {
    CollectGarbage();
    // The audio thread drains the queue every block; if it is full, give it a moment.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (commands_.Push(command)) {
            // The gate is told only after the push, so that a stream it wakes finds the command
            // waiting.
            if (idleGate_ != nullptr) idleGate_->CommandPosted();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        CollectGarbage();
    }
    // No audio thread is draining: the command is dropped with what it carries.
    delete command.payload;
}

std::int64_t SoundEngine::TickFrame(std::int64_t k) const {
    // Computed from the tick index, not by adding rounded intervals, so rounding never builds up:
    // at 125 ms and 44100 Hz, tick 1 is at frame 5512 and tick 2 at exactly 11025.
    return k * static_cast<std::int64_t>(clockWait_) * outputRate_ / 1000;
}

void SoundEngine::Apply(const Command& c) {
    switch (c.type) {
    case CommandType::SetMelodyBank: {
        auto* bank = static_cast<MelodyBank*>(c.payload);
        auto& track = table_.melody[static_cast<std::size_t>(c.track)];
        // The channels move to the new bank before the old one is retired, because the UI thread
        // may delete a buffer as soon as it is in the queue.
        for (std::size_t o = 0; o < track.size(); ++o)
            for (auto& channel : track[o]) channel.Attach(bank != nullptr ? &bank->octave[o] : nullptr);
        Retirable*& held = melodyBanks_[static_cast<std::size_t>(c.track)];
        if (held != nullptr) retired_.Push(held);
        held = bank;
        break;
    }
    case CommandType::SetDrum: {
        auto* buffer = static_cast<SampleBuffer*>(c.payload);
        table_.drum[static_cast<std::size_t>(c.track)].Attach(buffer);
        Retirable*& held = drumBuffers_[static_cast<std::size_t>(c.track)];
        if (held != nullptr) retired_.Push(held);
        held = buffer;
        break;
    }
    case CommandType::StartPreview:
        // The sound:: prefix reaches the free function that acts on the channels; without it the
        // member of the same name would be found.
        sound::StartPreviewNote(table_, c.track, c.key, c.value, c.twin);
        break;
    case CommandType::StopPreview:
        sound::StopPreviewNote(table_, c.track, c.key, c.twin);
        break;
    case CommandType::StopAll:
        sound::StopAllNotes(table_);
        break;
    case CommandType::ReleaseAll:
        for (int t = 0; t < MelodyTracks; ++t) MelodyNoteRelease(table_, t, (c.value >> t) & 1u);
        break;
    case CommandType::PlaySystem:
        PlayClick(c.sound);
        break;
    case CommandType::StartClock:
        clockActive_ = true;
        // With the frame count and tick index both 0, the first tick is due at once, on the first
        // frame of the block that applies this command.
        clockFrames_ = 0;
        nextTick_ = 0;
        clockWait_ = c.value;
        clockSerial_ = c.serial;
        break;
    case CommandType::StopClock:
        clockActive_ = false;
        break;
    }
}

void SoundEngine::DrainCommands() {
    while (const Command* c = commands_.Peek()) {
        // A buffer swap needs room to send the old buffer back; otherwise wait for a block.
        const bool swaps = c->type == CommandType::SetMelodyBank || c->type == CommandType::SetDrum;
        // Returning leaves the swap at the head of the queue, so later commands wait behind it and
        // keep their order; a note posted after a swap cannot sound with the old buffer.
        if (swaps && retired_.Free() == 0) return;
        Apply(*c);
        commands_.Drop();
    }
}

// The sounds belong to systemSounds_ for the engine's whole life, so replacing one on the system
// channel retires nothing.
void SoundEngine::PlayClick(const SampleBuffer* sound) {
    if (sound == nullptr) return;
    table_.system.Attach(sound);
    table_.system.PlayOnce();
}

bool SoundEngine::RunTick() {
    // The audio thread must not wait for the UI thread, so it only tries the lock. False means the
    // tick has not run and nextTick_ is unchanged; true also covers a clock that was switched off.
    std::unique_lock lock(song_.playGuard, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    // A clock of an earlier playback (a Stop and a Start came between this block's commands
    // and its tick) must not tick the new one: it waits for its own StartClock.
    if (!running_ || clockSerial_ != playbackSerial_) {
        clockActive_ = false;
        return true;
    }
    PlaybackPreferences prefs;
    prefs.metronome = metronome_.load(std::memory_order_relaxed);
    prefs.smoothScroll = smoothScroll_.load(std::memory_order_relaxed);
    prefs.noteWidth = noteWidth_.load(std::memory_order_relaxed);
    const TickResult r =
        sequencer_.SequencerTick(song_, table_, prefs, static_cast<std::uint32_t>(clockMs_));
    const int position = sequencer_.playPosition;
    lock.unlock();

    publishedDisplay_.store(static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.measure)) << 32 |
                                static_cast<std::uint32_t>(r.step),
                            std::memory_order_release);
    publishedPosition_.store(position, std::memory_order_release);
    if (r.scroll) {
        const std::uint64_t serial = (publishedScroll_.load(std::memory_order_relaxed) >> 32) + 1;
        publishedScroll_.store((serial & 0xFFFFFFFFu) << 32 | static_cast<std::uint32_t>(r.scrollX),
                               std::memory_order_release);
    }
    // click counts from 1, with 0 for none: 1 selects METRO01 and 2 METRO02. A sound that failed
    // to load is null, which PlayClick ignores.
    if (r.click != 0) PlayClick(systemSounds_[static_cast<std::size_t>(r.click - 1)].get());
    ticksPlayed_.fetch_add(1, std::memory_order_acq_rel);
    ++nextTick_;
    return true;
}

void SoundEngine::Render(float* out, int frames) {
    if (idleGate_ != nullptr) idleGate_->BlockStarts();
    DrainCommands();
    // Read once, so one block is mixed with a single resampler even if SetResampler is called
    // meanwhile.
    const SincTable* sinc = sinc_.load(std::memory_order_acquire);
    bool deferred = false;
    int done = 0;
    while (done < frames) {
        int end = std::min(frames, done + MixFrames);
        if (clockActive_ && !deferred) {
            // Frames left until the next tick. In a 512-frame block with clockFrames_ at 5120 and
            // a tick at 5512, due is 392: the loop mixes 392 frames, runs the tick, then mixes the
            // other 120. Overdue ticks run one after another before more is mixed.
            const std::int64_t due = TickFrame(nextTick_) - clockFrames_;
            if (due <= 0) {
                // A tick that finds the song locked runs at the next block instead.
                if (!RunTick()) deferred = true;
                continue;
            }
            end = static_cast<int>(std::min<std::int64_t>(end, done + due));
        }
        const int n = end - done;
        std::fill_n(mix_.data(), 2 * n, 0.0f);
        table_.MixInto(mix_.data(), n, outputRate_, MasterGain, sinc);
        // The limiter keeps true peaks at -1 dBFS; the clamp is only a last guard.
        float* dest = out + 2 * done;
        limiter_.Process(mix_.data(), dest, n);
        if (clampOutput_) PeakLimiter::ClampToFullScale(dest, 2 * n);
        if (clockActive_) clockFrames_ += n;
        // Carries the fraction over between chunks: 1024 frames at 48000 Hz add 21 ms and leave
        // 16000, so clockMs_ does not drift. Unlike clockFrames_, it also advances while playback
        // is stopped.
        msRemainder_ += static_cast<std::uint64_t>(n) * 1000u;
        clockMs_ += msRemainder_ / static_cast<std::uint64_t>(outputRate_);
        msRemainder_ %= static_cast<std::uint64_t>(outputRate_);
        done = end;
    }
    // The limiter's delay line counts: a sound that has not reached the output yet keeps
    // the stream running until it has been heard.
    if (idleGate_ != nullptr)
        idleGate_->BlockEnds(!IsSilentBlock(out, frames),
                             clockActive_ || commands_.Peek() != nullptr || limiter_.holdsSound(), frames);
}

}  // namespace tav::sound
