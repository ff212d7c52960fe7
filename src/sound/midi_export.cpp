// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI export: the header, the tempo track, eight melody tracks and the drum track,
// streamed to a temporary file that replaces the target when complete.
#include "sound/midi_export.h"

#include <algorithm>
#include <queue>
#include <vector>

#include "song/file_texts.h"
#include "song/host.h"
#include "song/text_table.h"
#include "sound/midi_chunk_out.h"

namespace tav::sound {

using song::Note;
using song::NoLink;
using song::NoValue;
using song::Song;
using song::Track;

using midi::MidiByteCount;
using midi::MidiFileOut;
using midi::TrackOut;

namespace {

constexpr int CaptionExportFailed = 11;
constexpr int TextCreatedWith = 114;
constexpr std::int64_t TicksPerStep = 60;
constexpr std::int64_t PipiEarlier = 20;
constexpr std::uint8_t DefaultVelocity = 100;

std::uint8_t Data7(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

// A note's velocity: half its volume, never 0 (that would make the note-on a note-off).
std::uint8_t VelocityOf(int volume) { return Data7(std::max(volume / 2, 1)); }

// The song's timeline in the file: the set-up measure, then pass after pass.
struct Timeline {
    std::int64_t measure = 0;      // steps of a measure (M)
    std::int64_t repeatStart = 0;  // RS
    std::int64_t repeatEnd = 0;    // RE
    int passes = 1;                // N

    // The tick of step x in pass p.
    std::int64_t Tick(int p, std::int64_t x) const {
        return TicksPerStep * (measure + x) + TicksPerStep * p * (repeatEnd - repeatStart);
    }
    std::int64_t PassStart(int p) const { return p == 0 ? 0 : repeatStart; }
    // How far each pass after the first lies after the one before.
    std::int64_t PassTicks() const { return TicksPerStep * (repeatEnd - repeatStart); }
};

// The first record of the track's list at or after step, for the passes after the first.
int FirstAtOrAfter(const Track& track, std::int64_t step) {
    int r = track.first;
    while (r != NoLink && track.pool[r].x < step) r = track.pool[r].next;
    return r;
}

template <class Out>
void WriteTempoTrack(Out& file, const Song& song, const MidiExportSettings& settings) {
    const std::uint64_t s = song.stepsPerBeat;
    const std::uint64_t w = song.wait;
    const int beats = song.beatsPerMeasure;
    TrackOut t(file);
    t.Tempo(0, LimitTempo(s * w * 25));
    if (!settings.title.empty()) t.Meta(0, 0x03, settings.title);
    if (!settings.copyright.empty()) t.Meta(0, 0x02, settings.copyright);
    std::string text(song::StringText(TextCreatedWith));
    text.push_back('\0');
    text.push_back(' ');
    t.Meta(0, 0x01, text);
    const char signature[4] = {static_cast<char>(beats), 2, 24, 8};
    t.Meta(0, 0x58, std::string_view(signature, 4));
    t.Tempo(TicksPerStep * static_cast<std::int64_t>(s) * std::max(beats - 1, 0),
            LimitTempo(s * w * 1000));
    t.End();
}

template <class Out>
void WriteSetupTrack(Out& file) {
    TrackOut t(file);
    t.Meta(0, 0x03, "System Setup");
    t.End();
}

// A pending note-off of a melody track, ordered by tick and then by the order of its note.
struct NoteOff {
    std::int64_t tick;
    std::int64_t order;
    std::uint8_t note;
    bool operator>(const NoteOff& o) const {
        return tick != o.tick ? tick > o.tick : order > o.order;
    }
};
using NoteOffQueue = std::priority_queue<NoteOff, std::vector<NoteOff>, std::greater<NoteOff>>;

// One melody track chunk, pass by pass. State and Shift serve a measurement that skips
// passes which would repeat the one before byte for byte.
template <class Out>
class MelodyTrackWriter {
public:
    MelodyTrackWriter(Out& file, const Song& song, const MidiExportSettings& settings,
                      const Timeline& timeline, int index)
        : track_(song.track(index)), timeline_(timeline), t_(file),
          control_(static_cast<std::uint8_t>(0xB0 | index)), noteOn_(static_cast<std::uint8_t>(0x90 | index)) {
        const auto channel = static_cast<std::uint8_t>(index);
        std::string name = "TRACK_";
        name.push_back(static_cast<char>('1' + index));
        if (track_.first == NoLink) name += " empty";
        t_.Meta(0, 0x03, name);

        const std::uint8_t choice = settings.program[static_cast<std::size_t>(index)];
        const int program = choice == FollowWaveform ? track_.waveNumber : choice;
        const int bend = PitchBendFor(track_.frequency);
        t_.Event(0, control_, 0x79, 0x00);
        t_.Event(4, control_, 0x07, 0x64);
        t_.Event(4, control_, 0x5B, 0x00);
        t_.Event(4, control_, 0x5D, 0x00);
        t_.Event(8, control_, 0x0B, 0x7F);
        t_.Event(12, 0xC0 | channel, Data7(program));
        t_.Event(16, 0xE0 | channel, static_cast<std::uint8_t>(bend & 0x7F),
                 static_cast<std::uint8_t>(bend >> 7));

        // Note-offs wait in a queue and are written when their time comes, so notes that
        // overlap keep their timing. Every queued note-off of a pass falls at or before the
        // next pass.
        std::vector<NoteOff> storage;
        storage.reserve(song::NoteCapacity);
        offs_ = NoteOffQueue(std::greater<NoteOff>(), std::move(storage));
        fromRepeatStart_ = FirstAtOrAfter(track_, timeline.repeatStart);
    }

    void Pass(int p) {
        for (int r = p == 0 ? track_.first : fromRepeatStart_; r != NoLink; r = track_.pool[r].next) {
            const Note& e = track_.pool[r];
            if (e.x >= timeline_.repeatEnd) break;
            if (e.key == NoValue) continue;
            const std::int64_t tick = timeline_.Tick(p, e.x);
            FlushUntil(tick);
            if (e.pan != NoValue && e.pan != lastPan_) {
                t_.Event(tick, control_, 0x0A, static_cast<std::uint8_t>(PanControllerValue(e.pan)));
                lastPan_ = e.pan;
            }
            if (e.volume != NoValue) lastVelocity_ = VelocityOf(e.volume);
            const std::uint8_t note = Data7(e.key + 12);
            t_.Running(tick, noteOn_, note, lastVelocity_);
            const std::int64_t end = std::min<std::int64_t>(e.x + e.length, timeline_.repeatEnd);
            offs_.push({timeline_.Tick(p, end) - (track_.pipi ? PipiEarlier : 0), order_++, note});
        }
    }
    void Finish() {
        FlushUntil(INT64_MAX);
        t_.End();
    }
    bool Failed() const { return t_.Failed(); }

    // Everything the next pass depends on, with times relative to the start of pass p.
    std::vector<std::int64_t> State(int p) const {
        const std::int64_t shift = timeline_.PassTicks() * p;
        std::vector<std::int64_t> state = {t_.Last() - shift, t_.RunningStatus(), lastPan_, lastVelocity_};
        NoteOffQueue offs = offs_;
        for (; !offs.empty(); offs.pop()) {
            state.push_back(offs.top().tick - shift);
            state.push_back(offs.top().note);
        }
        return state;
    }
    // Moves every time of the state `ticks` later.
    void Shift(std::int64_t ticks) {
        t_.ShiftLast(ticks);
        std::vector<NoteOff> moved;
        for (; !offs_.empty(); offs_.pop()) moved.push_back(offs_.top());
        for (NoteOff off : moved) {
            off.tick += ticks;
            offs_.push(off);
        }
    }

private:
    void FlushUntil(std::int64_t tick) {
        while (!offs_.empty() && offs_.top().tick <= tick) {
            t_.Running(offs_.top().tick, noteOn_, offs_.top().note, 0);
            offs_.pop();
        }
    }

    const Track& track_;
    const Timeline& timeline_;
    TrackOut<Out> t_;
    std::uint8_t control_;
    std::uint8_t noteOn_;
    NoteOffQueue offs_;
    std::int64_t order_ = 0;
    int fromRepeatStart_ = NoLink;
    int lastPan_ = -1;
    std::uint8_t lastVelocity_ = DefaultVelocity;
};

// A drum hit waiting for its note-off.
struct DrumHits {
    std::array<std::uint8_t, song::TrackCount - song::MelodyTrackCount> note{};
    int count = 0;
    std::int64_t tick = 0;
    bool lastStep = false;
};

bool ExportsAsDrumHit(const Note& e) {
    return e.key != NoValue && e.volume != NoValue && e.volume >= 1;
}

// The drum track chunk, pass by pass, with the same State and Shift as the melody writer.
template <class Out>
class DrumTrackWriter {
public:
    DrumTrackWriter(Out& file, const Song& song, const Timeline& timeline)
        : song_(song), timeline_(timeline), t_(file) {
        t_.Meta(0, 0x03, "DRUMS");
        t_.Meta(0, 0x21, std::string_view("\0", 1));
        t_.Event(4, 0xB9, 0x79, 0x00);
        t_.Event(8, 0xB9, 0x07, 0x64);
        t_.Event(8, 0xB9, 0x5B, 0x50);
        t_.Event(12, 0xB9, 0x0B, 0x7F);
        // Only the first 256 measures of each drum track are exported.
        passEnd_ = std::min(timeline.repeatEnd, 256 * timeline.measure);
        // The walk's very last step: its hits get no note-off.
        lastPass_ = timeline.passes > 1 && timeline.repeatStart < timeline.repeatEnd ? timeline.passes - 1 : 0;
        for (int d = 0; d < DrumTracks; ++d)
            fromRepeatStart_[d] = FirstAtOrAfter(song.track(FirstDrum + d), timeline.repeatStart);
    }

    void Pass(int p) {
        // The grid starts at step 0: a hit at a negative step is never exported, even in a
        // pass that starts at a negative repeat start.
        const std::int64_t from = std::max<std::int64_t>(timeline_.PassStart(p), 0);
        std::array<int, DrumTracks> cursor{};
        for (int d = 0; d < DrumTracks; ++d)
            cursor[d] = p == 0 ? song_.track(FirstDrum + d).first : fromRepeatStart_[d];
        for (;;) {
            std::int64_t step = INT64_MAX;
            for (int d = 0; d < DrumTracks; ++d) {
                const Track& track = song_.track(FirstDrum + d);
                int& r = cursor[d];
                while (r != NoLink && (track.pool[r].x < from || !ExportsAsDrumHit(track.pool[r])))
                    r = track.pool[r].next;
                if (r != NoLink && track.pool[r].x < passEnd_)
                    step = std::min<std::int64_t>(step, track.pool[r].x);
            }
            if (step == INT64_MAX) break;
            const std::int64_t tick = timeline_.Tick(p, step);
            WriteOffs();
            for (int d = 0; d < DrumTracks; ++d) {
                const Track& track = song_.track(FirstDrum + d);
                int& r = cursor[d];
                if (r == NoLink || track.pool[r].x != step) continue;
                const Note& e = track.pool[r];
                const auto note = static_cast<std::uint8_t>(DrumNoteFor(track.waveNumber, e.key));
                t_.Event(tick, 0x99, note, VelocityOf(e.volume));
                pending_.note[static_cast<std::size_t>(pending_.count++)] = note;
                r = e.next;
            }
            pending_.tick = tick;
            pending_.lastStep = p == lastPass_ && step == timeline_.repeatEnd - 1;
        }
    }
    void Finish() {
        if (!pending_.lastStep) WriteOffs();
        t_.End();
    }
    bool Failed() const { return t_.Failed(); }

    std::vector<std::int64_t> State(int p) const {
        const std::int64_t shift = timeline_.PassTicks() * p;
        std::vector<std::int64_t> state = {t_.Last() - shift, t_.RunningStatus(), pending_.tick - shift,
                                           pending_.count};
        for (int i = 0; i < pending_.count; ++i) state.push_back(pending_.note[static_cast<std::size_t>(i)]);
        return state;
    }
    void Shift(std::int64_t ticks) {
        t_.ShiftLast(ticks);
        pending_.tick += ticks;
    }

private:
    static constexpr int FirstDrum = song::MelodyTrackCount;
    static constexpr int DrumTracks = song::TrackCount - song::MelodyTrackCount;

    void WriteOffs() {
        for (int i = 0; i < pending_.count; ++i)
            t_.Event(i == 0 ? pending_.tick + TicksPerStep : t_.Last(), 0x89,
                     pending_.note[static_cast<std::size_t>(i)], 0);
        pending_.count = 0;
    }

    const Song& song_;
    const Timeline& timeline_;
    TrackOut<Out> t_;
    std::int64_t passEnd_ = 0;
    int lastPass_ = 0;
    std::array<int, DrumTracks> fromRepeatStart_{};
    DrumHits pending_;
};

// Plays every pass through a track writer and ends its chunk. With a byte count, a run of
// passes is skipped once a pass leaves the writer in the state (relative to its own start)
// that the pass before left it in: each later pass would then repeat that pass byte for byte.
// The last pass always runs, since it ends differently.
template <class Writer>
void RunPasses(Writer& writer, const Timeline& timeline, MidiByteCount* count) {
    std::vector<std::int64_t> previous;
    for (int p = 0; p < timeline.passes && !writer.Failed(); ++p) {
        const std::uint64_t before = count != nullptr ? count->ChunkBytes() : 0;
        writer.Pass(p);
        if (count == nullptr) continue;
        std::vector<std::int64_t> state = writer.State(p);
        const int skippable = timeline.passes - 2 - p;
        if (p > 0 && skippable > 0 && state == previous) {
            count->Add((count->ChunkBytes() - before) * static_cast<std::uint64_t>(skippable));
            writer.Shift(timeline.PassTicks() * skippable);
            p += skippable;
        }
        previous = std::move(state);
    }
    writer.Finish();
}

Timeline TimelineOf(const Song& song, const MidiExportSettings& settings) {
    Timeline timeline;
    timeline.measure = std::int64_t{song.beatsPerMeasure} * song.stepsPerBeat;
    timeline.repeatStart = song.repeatStart;
    timeline.repeatEnd = song.repeatEnd;
    timeline.passes = std::clamp(settings.repeat, MidiRepeatMin, MidiRepeatMax);
    return timeline;
}

// The eleven track chunks into out, stopping early once one fails; with a byte count, identical
// passes are measured without being walked.
template <class Out>
void WriteTracks(Out& out, const Song& song, const MidiExportSettings& settings, const Timeline& timeline,
                 MidiByteCount* count) {
    WriteTempoTrack(out, song, settings);
    WriteSetupTrack(out);
    for (int i = 0; i < song::MelodyTrackCount && !out.Failed(); ++i) {
        MelodyTrackWriter<Out> melody(out, song, settings, timeline, i);
        RunPasses(melody, timeline, count);
    }
    if (out.Failed()) return;
    DrumTrackWriter<Out> drums(out, song, timeline);
    RunPasses(drums, timeline, count);
}

}  // namespace

void ResetMidiPrograms(MidiExportSettings& settings) { settings.program.fill(FollowWaveform); }

void ClampMidiExportSettings(MidiExportSettings& settings) {
    settings.repeat = std::clamp(settings.repeat, MidiRepeatMin, MidiRepeatMax);
    if (settings.title.size() > MidiTextLimit) settings.title.resize(MidiTextLimit);
    if (settings.copyright.size() > MidiTextLimit) settings.copyright.resize(MidiTextLimit);
    for (auto& p : settings.program)
        if (p > 127 && p != FollowWaveform) p = 127;
}

MidiExportSettings MidiExportSettingsFrom(const song::MidiExportDefaults& stored) {
    MidiExportSettings settings;
    settings.repeat = stored.repeat;
    settings.title = stored.title;
    settings.copyright = stored.author;
    ClampMidiExportSettings(settings);
    return settings;
}

song::MidiExportDefaults StoredMidiExportSettings(const MidiExportSettings& settings) {
    song::MidiExportDefaults stored;
    stored.repeat = std::clamp(settings.repeat, MidiRepeatMin, MidiRepeatMax);
    stored.title = settings.title;
    stored.author = settings.copyright;
    return stored;
}

int DrumNoteFor(int drum, int key) {
    if (drum < 0 || drum >= song::DrumCount) drum = 0;
    const int note = DrumNoteMap[static_cast<std::size_t>(drum)];
    if (note == TomByKey) {
        if (key < 19) return 41;
        if (key <= 26) return 43;
        if (key <= 33) return 45;
        if (key <= 39) return 47;
        if (key <= 46) return 48;
        return 50;
    }
    if (note == 57 && key < 36) return 49;
    return note;
}

int PanControllerValue(int pan) {
    pan = std::clamp(pan, 0, 12);
    return 64 + (63 * (pan - 6)) / 6;
}

int PitchBendFor(int frequency) { return std::clamp(8192 + (frequency - 1000), 0, 16383); }

std::uint32_t LimitTempo(std::uint64_t microseconds) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(microseconds, 0xFFFFFF));
}

std::string ProposedMidiPath(std::string_view songPath) {
    const std::size_t at = songPath.find(".tav");
    if (at == std::string_view::npos) return std::string(songPath);
    return std::string(songPath.substr(0, at)) + ".mid";
}

MidiTrackSizes MeasureMidiTracks(const Song& song, const MidiExportSettings& settings) {
    MidiByteCount count;
    WriteTracks(count, song, settings, TimelineOf(song, settings), &count);
    MidiTrackSizes sizes;
    const auto& chunks = count.Chunks();
    std::copy_n(chunks.begin(), std::min(chunks.size(), sizes.bytes.size()), sizes.bytes.begin());
    sizes.fits = !count.DeltaFailed() && chunks.size() == sizes.bytes.size() &&
                 std::all_of(chunks.begin(), chunks.end(),
                             [](std::uint64_t b) { return b <= midi::MidiChunkLengthMax; });
    return sizes;
}

MidiExportResult WriteMidiFile(const Song& song, const MidiExportSettings& settings,
                               const std::string& path, song::SafeFileOptions options) {
    // A track too long for its length field, or a gap too long for a delta, is refused before
    // anything is written.
    const MidiTrackSizes sizes = MeasureMidiTracks(song, settings);
    if (!sizes.fits) {
        const bool tooLong = std::any_of(sizes.bytes.begin(), sizes.bytes.end(),
                                         [](std::uint64_t b) { return b > midi::MidiChunkLengthMax; });
        return {false, tooLong ? song::TextMidiTrackTooLong : song::TextMidiPauseTooLong, CaptionExportFailed};
    }
    MidiFileOut file;
    if (!file.Open(path, options)) return {false, song::WriteErrorText(file.Error()), CaptionExportFailed};

    const Timeline timeline = TimelineOf(song, settings);
    file.Put("MThd");
    file.Put32(6);
    file.Put16(1);
    file.Put16(11);
    file.Put16(static_cast<unsigned>(TicksPerStep * song.stepsPerBeat));
    WriteTracks(file, song, settings, timeline, nullptr);
    if (!file.Commit()) return {false, song::WriteErrorText(file.Error()), CaptionExportFailed};
    return {true, 0, 0};
}

int ExportMidi(const Song& song, const MidiExportSettings& settings, const std::string& path,
               song::Host& host) {
    const MidiExportResult result = WriteMidiFile(song, settings, path);
    if (result.ok) return 1;
    host.ShowMessage(result.text, result.caption, song::MessageOk);
    return 0;
}

}  // namespace tav::sound
