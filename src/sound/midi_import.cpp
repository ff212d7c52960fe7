// SPDX-License-Identifier: GPL-3.0-or-later
// The second half of the MIDI import: the gathered events placed on the song's grid, melody
// voices spread over tracks, drums given tracks of their own, and the import's entry points.
#include "sound/midi_import.h"

#include <algorithm>
#include <array>

#include "song/host.h"
#include "sound/midi_import_collect.h"

namespace tav::sound {
namespace {

using song::NoValue;

constexpr int DefaultStepsPerBeat = 4;
constexpr int GridMax = 127;  // beats per measure and steps per beat, as the song dialog takes them
constexpr int WaitMin = 1;
constexpr int WaitMax = 2000;
constexpr std::uint32_t DefaultTempo = 500000;  // a MIDI file without tempo plays at 120 per minute
constexpr int TicksPerStepOfExport = 60;
constexpr int NoteLengthMax = 255;
constexpr int KeyMax = 95;
constexpr int KeyOffset = 12;  // the export writes key + 12
constexpr int MelodyTracks = song::MelodyTrackCount;
constexpr int DrumTracks = song::TrackCount - song::MelodyTrackCount;
// Notes starting after this step are dropped: a song's steps, ends and repeat range must stay
// far inside 32 bits.
constexpr std::int64_t StepLimit = std::int64_t{1} << 28;

bool EarlierThan(const TimedValue& v, std::int64_t tick, std::uint32_t order) {
    return v.tick < tick || (v.tick == tick && v.order < order);
}

void SortByTime(std::vector<TimedValue>& list) {
    std::sort(list.begin(), list.end(), [](const TimedValue& a, const TimedValue& b) {
        return EarlierThan(a, b.tick, b.order);
    });
}

// The change in effect just before (tick, order) in a list sorted by time, or null.
const TimedValue* InEffect(const std::vector<TimedValue>& sorted, std::int64_t tick, std::uint32_t order) {
    const auto after = std::partition_point(sorted.begin(), sorted.end(),
                                            [&](const TimedValue& v) { return EarlierThan(v, tick, order); });
    return after == sorted.begin() ? nullptr : &*(after - 1);
}

// The song's grid over the file's ticks.
struct Grid {
    std::int64_t startTick = 0;  // the tick of step 0
    std::int64_t division = 1;   // ticks per quarter note
    std::int64_t stepsPerBeat = 4;

    // The nearest step of a tick at or after startTick (halves round up).
    std::int64_t Step(std::int64_t tick) const {
        const std::int64_t rel = std::min<std::int64_t>(tick - startTick, std::int64_t{1} << 50);
        return (2 * rel * stepsPerBeat + division) / (2 * division);
    }
    // Whether step lies more than a quarter step from tick.
    bool Moved(std::int64_t tick, std::int64_t step) const {
        const std::int64_t rel = std::min<std::int64_t>(tick - startTick, std::int64_t{1} << 50);
        const std::int64_t off = rel * stepsPerBeat - step * division;
        return 4 * (off < 0 ? -off : off) > division;
    }
};

// A note on the grid.
struct StepNote {
    std::int64_t x = 0;
    std::int64_t end = 0;
    std::uint32_t order = 0;
    int key = 0;
    int volume = 0;
    int pan = -1;  // -1: no pan change has come yet
};

// Appends events to a track's pool, one record after the other.
class TrackFiller {
public:
    explicit TrackFiller(song::Track& track) : track_(track) {}
    int Free() const { return song::NoteCapacity - used_; }
    int Used() const { return used_; }
    // A pan is written only where it changes the track's pan.
    void Add(std::int64_t x, int length, int key, int volume, int pan) {
        song::Note& n = track_.pool[static_cast<std::size_t>(used_)];
        n.x = static_cast<std::int32_t>(x);
        n.length = static_cast<std::uint8_t>(length);
        n.key = static_cast<std::uint8_t>(key);
        n.volume = static_cast<std::uint8_t>(volume);
        n.pan = pan >= 0 && pan != lastPan_ ? static_cast<std::uint8_t>(pan) : NoValue;
        if (pan >= 0) lastPan_ = pan;
        n.prev = static_cast<std::int16_t>(used_ - 1);
        n.next = song::NoLink;
        if (used_ > 0) track_.pool[static_cast<std::size_t>(used_ - 1)].next = static_cast<std::int16_t>(used_);
        else track_.first = 0;
        ++used_;
        end_ = std::max(end_, x + length);
    }
    std::int64_t End() const { return end_; }

private:
    song::Track& track_;
    int used_ = 0;
    int lastPan_ = -1;
    std::int64_t end_ = 0;
};

// One melody channel on the grid: its notes spread over voices, its program and bend.
struct MelodyChannel {
    int channel = 0;
    std::vector<std::vector<StepNote>> voices;  // voice 0 is the highest
    int notes = 0;
    const TimedValue* program = nullptr;
    const TimedValue* bend = nullptr;
};

class SongBuilder {
public:
    SongBuilder(MidiCollector& in, const MidiImportOptions& options, MidiImportReport& report,
                song::SongBlock& song)
        : in_(in), report_(report), song_(song) {
        for (int v = 0; v < 128; ++v) panOf_[static_cast<std::size_t>(v)] = static_cast<std::int8_t>(PanForController(v));
        grid_.division = in.header.division;
        grid_.stepsPerBeat = StepsPerBeat(options);
        beats_ = BeatsPerMeasure();
        // Our own export plays one set-up measure before the song.
        grid_.startTick = in.fromThisProgram ? grid_.division * beats_ : 0;
    }

    void Build() {
        song_.stepsPerBeat = static_cast<std::uint8_t>(grid_.stepsPerBeat);
        song_.beatsPerMeasure = static_cast<std::uint8_t>(beats_);
        song_.wait = static_cast<std::uint16_t>(Wait());
        BuildMelody();
        BuildDrums();
        const std::int64_t measure = std::int64_t{beats_} * grid_.stepsPerBeat;
        const std::int64_t measures = std::max<std::int64_t>((end_ + measure - 1) / measure, 1);
        song_.repeatStart = 0;
        song_.repeatEnd = static_cast<std::int32_t>(measures * measure);
    }

private:
    int StepsPerBeat(const MidiImportOptions& options) const {
        if (options.stepsPerBeat >= 1) return std::min(options.stepsPerBeat, GridMax);
        const int d = in_.header.division;
        if (in_.fromThisProgram && d % TicksPerStepOfExport == 0 && d / TicksPerStepOfExport <= GridMax)
            return d / TicksPerStepOfExport;
        return DefaultStepsPerBeat;
    }

    // Beats of a quarter note: a signature of eighths counts its quarters where they are whole.
    int BeatsPerMeasure() const {
        if (!in_.haveSignature) return 4;
        const int n = in_.signatureNumerator;
        const int power = in_.signatureDenominatorPower;
        int beats = n;
        if (power >= 2 && power < 16 && (n << 2) % (1 << power) == 0) beats = (n << 2) >> power;
        else if (power < 2) beats = n << (2 - power);
        return std::clamp(beats, 1, GridMax);
    }

    // The tempo in effect at the song's start sets the wait; later changes are counted.
    int Wait() {
        SortByTime(in_.tempos);
        const auto& tempos = in_.tempos;
        std::size_t applied = 0;
        for (std::size_t i = 0; i < tempos.size(); ++i)
            if (tempos[i].tick <= grid_.startTick) applied = i;
        std::int64_t current = tempos.empty() ? DefaultTempo : tempos[applied].value;
        const std::int64_t perStep = grid_.stepsPerBeat * 1000;
        const std::int64_t wait = (current + perStep / 2) / perStep;
        for (std::size_t i = applied + 1; i < tempos.size(); ++i) {
            if (tempos[i].value == current) continue;
            ++report_.tempoChangesIgnored;
            current = tempos[i].value;
        }
        report_.tempoChangesIgnored += in_.temposNotKept;
        return static_cast<int>(std::clamp<std::int64_t>(wait, WaitMin, WaitMax));
    }

    // A note's place on the grid; false (and counted) when it falls outside the song.
    bool Place(const RawNote& raw, StepNote& note, bool countEnd) {
        note.x = raw.start < grid_.startTick ? -1 : grid_.Step(raw.start);
        if (note.x < 0 || note.x > StepLimit) {
            ++report_.droppedOutside;
            return false;
        }
        const std::int64_t end = grid_.Step(raw.end);
        note.end = std::max(end, note.x + 1);
        note.order = raw.order;
        note.volume = VolumeForVelocity(raw.velocity);
        if (grid_.Moved(raw.start, note.x) || (countEnd && grid_.Moved(raw.end, end))) ++report_.notesMoved;
        return true;
    }

    int PanAt(const std::vector<TimedValue>& pans, const RawNote& raw) const {
        const TimedValue* pan = InEffect(pans, raw.start, raw.order);
        return pan != nullptr ? panOf_[static_cast<std::size_t>(pan->value & 0x7F)] : -1;
    }

    // The program or bend in effect at the channel's first note (the last one when it has
    // none); the changes after that note are counted.
    static const TimedValue* AtFirstNote(const std::vector<TimedValue>& list, const RawNote* first,
                                         int& ignored) {
        if (first == nullptr) return list.empty() ? nullptr : &list.back();
        const TimedValue* v = InEffect(list, first->start, first->order);
        const std::size_t later = v == nullptr ? 0 : static_cast<std::size_t>(v - list.data()) + 1;
        ignored += static_cast<int>(list.size() - later);
        return v;
    }

    MelodyChannel GatherChannel(int c) {
        ChannelEvents& ch = in_.channels[static_cast<std::size_t>(c)];
        SortByTime(ch.pans);
        SortByTime(ch.programs);
        SortByTime(ch.bends);
        MelodyChannel out;
        out.channel = c;
        const RawNote* first = nullptr;
        for (const RawNote& n : ch.notes)
            if (first == nullptr || n.start < first->start || (n.start == first->start && n.order < first->order))
                first = &n;
        out.program = AtFirstNote(ch.programs, first, report_.programChangesIgnored);
        out.bend = AtFirstNote(ch.bends, first, report_.pitchBendsIgnored);
        report_.programChangesIgnored += ch.programsNotKept;
        report_.pitchBendsIgnored += ch.bendsNotKept;
        report_.droppedPoolsFull += ch.notesNotKept;

        std::vector<StepNote> notes;
        notes.reserve(ch.notes.size());
        for (const RawNote& raw : ch.notes) {
            StepNote n;
            n.key = raw.key - KeyOffset;
            if (n.key < 0 || n.key > KeyMax) {
                ++report_.droppedKeyRange;
                continue;
            }
            if (!Place(raw, n, true)) continue;
            n.pan = PanAt(ch.pans, raw);
            notes.push_back(n);
        }
        // The file's notes are no longer needed once they are on the grid.
        std::vector<RawNote>().swap(ch.notes);
        out.notes = static_cast<int>(notes.size());
        // A voice holds one note at a time; of notes starting together the highest comes first,
        // so each takes the highest voice that is free.
        std::sort(notes.begin(), notes.end(), [](const StepNote& a, const StepNote& b) {
            if (a.x != b.x) return a.x < b.x;
            if (a.key != b.key) return a.key > b.key;
            return a.order < b.order;
        });
        std::vector<std::int64_t> voiceEnd;
        for (const StepNote& n : notes) {
            std::size_t v = 0;
            while (v < voiceEnd.size() && voiceEnd[v] > n.x) ++v;
            if (v == voiceEnd.size()) {
                // No channel gets more voices than there are melody tracks.
                if (v == static_cast<std::size_t>(MelodyTracks)) {
                    ++report_.droppedVoices;
                    continue;
                }
                voiceEnd.push_back(0);
                out.voices.emplace_back();
            }
            voiceEnd[v] = n.end;
            out.voices[v].push_back(n);
        }
        return out;
    }

    void BuildMelody() {
        std::vector<MelodyChannel> channels;
        for (int c = 0; c < 16; ++c) {
            if (c == DrumChannel) continue;
            channels.push_back(GatherChannel(c));
        }
        std::vector<MelodyChannel*> byNotes;
        for (MelodyChannel& ch : channels)
            if (!ch.voices.empty()) byNotes.push_back(&ch);
        std::stable_sort(byNotes.begin(), byNotes.end(),
                         [](const MelodyChannel* a, const MelodyChannel* b) { return a->notes > b->notes; });

        // The channel the export writes for track t comes back on track t; the track is held
        // for that channel while it waits its turn.
        std::array<const MelodyChannel*, MelodyTracks> owner{};
        std::array<bool, MelodyTracks> held{};
        for (const MelodyChannel* ch : byNotes)
            if (ch->channel < MelodyTracks) held[static_cast<std::size_t>(ch->channel)] = true;
        for (MelodyChannel* ch : byNotes) {
            if (ch->channel < MelodyTracks) held[static_cast<std::size_t>(ch->channel)] = false;
            for (std::size_t v = 0; v < ch->voices.size(); ++v) {
                int track = -1;
                if (v == 0 && ch->channel < MelodyTracks && owner[static_cast<std::size_t>(ch->channel)] == nullptr)
                    track = ch->channel;
                for (int pass = 0; pass < 2 && track < 0; ++pass)
                    for (int t = 0; t < MelodyTracks && track < 0; ++t)
                        if (owner[static_cast<std::size_t>(t)] == nullptr && (pass == 1 || !held[static_cast<std::size_t>(t)]))
                            track = t;
                if (track < 0) {
                    report_.droppedVoices += static_cast<int>(ch->voices[v].size());
                    continue;
                }
                owner[static_cast<std::size_t>(track)] = ch;
                FillMelodyTrack(track, *ch, ch->voices[v]);
            }
        }
        // Tracks left free keep the instrument their channel sets, as our own files do for
        // empty tracks.
        for (int t = 0; t < MelodyTracks; ++t)
            if (owner[static_cast<std::size_t>(t)] == nullptr)
                SetInstrument(t, channels[static_cast<std::size_t>(t)]);
    }

    void SetInstrument(int t, const MelodyChannel& ch) {
        song::Track& track = song_.tracks[static_cast<std::size_t>(t)];
        if (ch.program != nullptr)
            track.waveNumber = static_cast<std::uint8_t>(WaveForProgram(ch.program->value, track.waveNumber));
        if (ch.bend != nullptr) track.frequency = static_cast<std::uint16_t>(FrequencyForBend(ch.bend->value));
    }

    void FillMelodyTrack(int t, const MelodyChannel& ch, const std::vector<StepNote>& notes) {
        SetInstrument(t, ch);
        TrackFiller fill(song_.tracks[static_cast<std::size_t>(t)]);
        for (const StepNote& n : notes) {
            // A note longer than a note can be goes on as further notes of the same key.
            const std::int64_t length = n.end - n.x;
            const int pieces = static_cast<int>((length + NoteLengthMax - 1) / NoteLengthMax);
            if (pieces > fill.Free()) {
                ++report_.droppedPoolsFull;
                continue;
            }
            if (pieces > 1) ++report_.notesSplit;
            for (int p = 0; p < pieces; ++p) {
                const std::int64_t x = n.x + std::int64_t{p} * NoteLengthMax;
                const int piece = static_cast<int>(std::min<std::int64_t>(n.end - x, NoteLengthMax));
                fill.Add(x, piece, n.key, n.volume, p == 0 ? n.pan : -1);
            }
            ++report_.melodyNotes;
        }
        if (fill.Used() > 0) ++report_.melodyTracks;
        end_ = std::max(end_, fill.End());
    }

    void BuildDrums() {
        ChannelEvents& ch = in_.channels[DrumChannel];
        SortByTime(ch.pans);
        struct Candidate {
            int note, hits, drum, key;
        };
        std::vector<Candidate> candidates;
        for (int note = 0; note < 128; ++note) {
            const int hits = static_cast<int>(in_.drums[static_cast<std::size_t>(note)].size()) +
                             in_.drumsNotKept[static_cast<std::size_t>(note)];
            if (hits == 0) continue;
            Candidate c{note, hits, 0, 0};
            if (DrumForNote(note, c.drum, c.key)) candidates.push_back(c);
            else report_.droppedNoDrum += hits;
        }
        // One drum track for each drum sound, the most used first.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.hits > b.hits; });
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            if (i >= static_cast<std::size_t>(DrumTracks)) {
                report_.droppedDrums += c.hits;
                continue;
            }
            report_.droppedPoolsFull += in_.drumsNotKept[static_cast<std::size_t>(c.note)];
            FillDrumTrack(MelodyTracks + static_cast<int>(i), c.drum, c.key,
                          in_.drums[static_cast<std::size_t>(c.note)], ch.pans);
        }
    }

    void FillDrumTrack(int t, int drum, int key, const std::vector<RawNote>& raw,
                       const std::vector<TimedValue>& pans) {
        song::Track& track = song_.tracks[static_cast<std::size_t>(t)];
        track.waveNumber = static_cast<std::uint8_t>(drum);
        std::vector<StepNote> hits;
        hits.reserve(raw.size());
        for (const RawNote& r : raw) {
            StepNote n;
            if (!Place(r, n, false)) continue;
            n.pan = PanAt(pans, r);
            hits.push_back(n);
        }
        std::sort(hits.begin(), hits.end(), [](const StepNote& a, const StepNote& b) {
            return a.x != b.x ? a.x < b.x : a.order < b.order;
        });
        TrackFiller fill(track);
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const StepNote& n = hits[i];
            if (i > 0 && hits[i - 1].x == n.x) {
                ++report_.droppedSameStep;
                continue;
            }
            if (fill.Free() == 0) {
                ++report_.droppedPoolsFull;
                continue;
            }
            // A hit sounds until the drum's next hit at most; its length is not heard.
            std::size_t next = i + 1;
            while (next < hits.size() && hits[next].x == n.x) ++next;
            std::int64_t end = std::min<std::int64_t>(n.end, n.x + NoteLengthMax);
            if (next < hits.size()) end = std::min(end, hits[next].x);
            fill.Add(n.x, static_cast<int>(end - n.x), key, n.volume, n.pan);
            ++report_.drumHits;
        }
        if (fill.Used() > 0) ++report_.drumTracks;
        end_ = std::max(end_, fill.End());
    }

    MidiCollector& in_;
    MidiImportReport& report_;
    song::SongBlock& song_;
    Grid grid_;
    int beats_ = 4;
    std::int64_t end_ = 0;  // the end of the last event placed
    std::array<std::int8_t, 128> panOf_{};  // PanForController of each controller value
};

// Texts as the export dialog keeps them.
std::string ExportText(const std::string& text) { return text.substr(0, MidiTextLimit); }

MidiImportResult Convert(const SmfReadResult& read, MidiCollector& collected, const MidiImportOptions& options) {
    MidiImportResult result;
    if (!read.ok) {
        result.message = read.message;
        return result;
    }
    // The settings and instruments of a new song, then what the file holds.
    auto fresh = std::make_unique<song::Song>();
    song::Host none;
    song::InitSong(*fresh, none);
    result.song = std::make_unique<song::SongBlock>(static_cast<const song::SongBlock&>(*fresh));
    fresh.reset();
    SongBuilder(collected, options, result.report, *result.song).Build();
    result.title = ExportText(collected.title);
    result.copyright = ExportText(collected.copyright);
    result.ok = true;
    return result;
}

}  // namespace

MidiImportResult ImportMidiFile(const std::string& path, const MidiImportOptions& options) {
    auto collected = std::make_unique<MidiCollector>();
    const SmfReadResult read = ReadSmfFile(path, *collected);
    return Convert(read, *collected, options);
}

MidiImportResult ImportMidiBytes(std::span<const std::uint8_t> bytes, const MidiImportOptions& options) {
    auto collected = std::make_unique<MidiCollector>();
    const SmfReadResult read = ReadSmf(bytes, *collected);
    return Convert(read, *collected, options);
}

void StoreImportedTexts(const MidiImportResult& result, MidiExportSettings& settings) {
    if (!result.title.empty()) settings.title = result.title;
    if (!result.copyright.empty()) settings.copyright = result.copyright;
    ResetMidiPrograms(settings);
    ClampMidiExportSettings(settings);
}

}  // namespace tav::sound
