// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI export: the header, the tempo track, eight melody tracks and the drum track,
// streamed to a temporary file that replaces the target when complete.
#include "sound/midi_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <queue>
#include <vector>

#include "song/host.h"
#include "song/text_table.h"

namespace tav::sound {

using song::Note;
using song::NoLink;
using song::NoValue;
using song::Song;
using song::Track;

namespace {

constexpr int TextCannotAccess = 46;
constexpr int CaptionExportFailed = 11;
constexpr int TextCreatedWith = 114;
constexpr std::int64_t TicksPerStep = 60;
constexpr std::int64_t PipiEarlier = 20;
constexpr std::uint8_t DefaultVelocity = 100;
constexpr std::uint64_t ChunkLengthMax = 0xFFFFFFFFu;
constexpr std::int64_t DeltaMax = 0x0FFFFFFF;

// Buffered writer of the output file. The bytes go to a temporary file beside the target;
// Commit flushes it to disk and renames it over the target. Anything left uncommitted is
// removed when the writer goes away.
class MidiFileOut {
public:
    MidiFileOut() : buffer_(std::make_unique<std::uint8_t[]>(BufferSize)) {}
    MidiFileOut(const MidiFileOut&) = delete;
    MidiFileOut& operator=(const MidiFileOut&) = delete;
    ~MidiFileOut() {
        if (fd_ >= 0) ::close(fd_);
        if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    }

    bool Open(const std::string& path) {
        target_ = path;
        // Replace what a symbolic link points to, not the link itself, and keep the mode of
        // an existing file.
        bool existing = false;
        mode_t mode = 0;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) return false;
            existing = true;
            mode = st.st_mode & 07777;
            if (char* real = ::realpath(path.c_str(), nullptr)) {
                target_ = real;
                std::free(real);
            }
        }
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            std::string temp = target_ + ".tmp" + std::to_string(::getpid()) + "-" +
                               std::to_string(attempt);
            fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                tempPath_ = std::move(temp);
            } else if (errno != EEXIST) {
                return false;
            }
        }
        if (fd_ < 0) return false;
        // A mode that cannot be copied leaves the new file with the usual one; the data is intact.
        if (existing) (void)::fchmod(fd_, mode);
        return true;
    }

    void Put(std::uint8_t byte) {
        if (used_ == BufferSize) Flush();
        buffer_[used_++] = byte;
    }
    void Put(std::string_view bytes) {
        for (char c : bytes) Put(static_cast<std::uint8_t>(c));
    }
    void Put16(unsigned v) {
        Put(static_cast<std::uint8_t>(v >> 8));
        Put(static_cast<std::uint8_t>(v));
    }
    void Put24(std::uint32_t v) {
        Put(static_cast<std::uint8_t>(v >> 16));
        Put16(v & 0xFFFF);
    }
    void Put32(std::uint32_t v) {
        Put16(v >> 16);
        Put16(v & 0xFFFF);
    }
    // The standard variable-length quantity: 7 bits a byte, most significant group first.
    void PutVariable(std::uint64_t v) {
        std::uint8_t groups[10];
        int n = 0;
        do {
            groups[n++] = static_cast<std::uint8_t>(v & 0x7F);
            v >>= 7;
        } while (v != 0);
        while (n > 1) Put(static_cast<std::uint8_t>(groups[--n] | 0x80));
        Put(groups[0]);
    }

    // "MTrk" and a length that EndChunk fills in.
    void BeginChunk() {
        Put("MTrk");
        chunkLengthAt_ = Position();
        Put32(0);
    }
    void EndChunk() {
        const std::uint64_t bytes = ChunkBytes();
        if (bytes > ChunkLengthMax) {
            failed_ = true;
            return;
        }
        Flush();
        const auto n = static_cast<std::uint32_t>(bytes);
        const std::uint8_t length[4] = {static_cast<std::uint8_t>(n >> 24),
                                        static_cast<std::uint8_t>(n >> 16),
                                        static_cast<std::uint8_t>(n >> 8),
                                        static_cast<std::uint8_t>(n)};
        if (!failed_ && ::pwrite(fd_, length, 4, static_cast<off_t>(chunkLengthAt_)) != 4)
            failed_ = true;
    }

    void Fail() { failed_ = true; }
    // A chunk that can no longer be given a valid length is a failure; stop early.
    bool Failed() const { return failed_ || ChunkBytes() > ChunkLengthMax; }

    bool Commit() {
        Flush();
        if (failed_) return false;
        if (::fsync(fd_) != 0) return false;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return false;
        if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return false;
        tempPath_.clear();
        return true;
    }

private:
    static constexpr std::size_t BufferSize = 1 << 16;

    // Bytes of the file so far, written or buffered.
    std::uint64_t Position() const { return written_ + used_; }
    // Bytes of the open chunk after its length field.
    std::uint64_t ChunkBytes() const {
        return Position() >= chunkLengthAt_ + 4 ? Position() - chunkLengthAt_ - 4 : 0;
    }

    void Flush() {
        std::size_t done = 0;
        while (!failed_ && done < used_) {
            const ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) failed_ = true;
            else done += static_cast<std::size_t>(n);
        }
        written_ += used_;
        used_ = 0;
    }

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    bool failed_ = false;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t chunkLengthAt_ = 0;
};

// The events of one track chunk: deltas from absolute ticks, and running status.
class TrackOut {
public:
    explicit TrackOut(MidiFileOut& out) : out_(out) { out_.BeginChunk(); }

    // The delta to tick; events are written in time order, so it is never negative. A delta
    // longer than four bytes cannot be read back, so it fails the export.
    void At(std::int64_t tick) {
        const std::int64_t delta = std::max<std::int64_t>(tick - last_, 0);
        if (delta > DeltaMax) out_.Fail();
        out_.PutVariable(static_cast<std::uint64_t>(delta));
        last_ = std::max(last_, tick);
    }
    // A channel event whose status byte is always written.
    void Event(std::int64_t tick, std::uint8_t status, std::uint8_t a, std::uint8_t b) {
        At(tick);
        out_.Put(status);
        out_.Put(a);
        out_.Put(b);
        status_ = status;
    }
    void Event(std::int64_t tick, std::uint8_t status, std::uint8_t a) {
        At(tick);
        out_.Put(status);
        out_.Put(a);
        status_ = status;
    }
    // A channel event that leaves out its status when it repeats the previous one.
    void Running(std::int64_t tick, std::uint8_t status, std::uint8_t a, std::uint8_t b) {
        At(tick);
        if (status != status_) out_.Put(status);
        out_.Put(a);
        out_.Put(b);
        status_ = status;
    }
    void Meta(std::int64_t tick, std::uint8_t type, std::string_view data) {
        At(tick);
        out_.Put(0xFF);
        out_.Put(type);
        out_.PutVariable(data.size());
        out_.Put(data);
        status_ = 0;
    }
    void Tempo(std::int64_t tick, std::uint32_t microseconds) {
        At(tick);
        out_.Put(0xFF);
        out_.Put(0x51);
        out_.Put(0x03);
        out_.Put24(microseconds);
        status_ = 0;
    }
    void End() {
        Meta(last_, 0x2F, {});
        out_.EndChunk();
    }
    std::int64_t Last() const { return last_; }
    bool Failed() const { return out_.Failed(); }

private:
    MidiFileOut& out_;
    std::int64_t last_ = 0;
    std::uint8_t status_ = 0;
};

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
};

// The first record of the track's list at or after step, for the passes after the first.
int FirstAtOrAfter(const Track& track, std::int64_t step) {
    int r = track.first;
    while (r != NoLink && track.pool[r].x < step) r = track.pool[r].next;
    return r;
}

void WriteTempoTrack(MidiFileOut& file, const Song& song, const MidiExportSettings& settings) {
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

void WriteSetupTrack(MidiFileOut& file) {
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

void WriteMelodyTrack(MidiFileOut& file, const Song& song, const MidiExportSettings& settings,
                      const Timeline& timeline, int index) {
    const Track& track = song.track(index);
    const auto channel = static_cast<std::uint8_t>(index);
    const std::uint8_t control = 0xB0 | channel;
    const std::uint8_t noteOn = 0x90 | channel;

    TrackOut t(file);
    std::string name = "TRACK_";
    name.push_back(static_cast<char>('1' + index));
    if (track.first == NoLink) name += " empty";
    t.Meta(0, 0x03, name);

    const std::uint8_t choice = settings.program[static_cast<std::size_t>(index)];
    const int program = choice == FollowWaveform ? track.waveNumber : choice;
    const int bend = PitchBendFor(track.frequency);
    t.Event(0, control, 0x79, 0x00);
    t.Event(4, control, 0x07, 0x64);
    t.Event(4, control, 0x5B, 0x00);
    t.Event(4, control, 0x5D, 0x00);
    t.Event(8, control, 0x0B, 0x7F);
    t.Event(12, 0xC0 | channel, Data7(program));
    t.Event(16, 0xE0 | channel, static_cast<std::uint8_t>(bend & 0x7F),
            static_cast<std::uint8_t>(bend >> 7));

    // Note-offs wait in a queue and are written when their time comes, so notes that overlap
    // keep their timing. Every queued note-off of a pass falls at or before the next pass.
    std::vector<NoteOff> storage;
    storage.reserve(song::NoteCapacity);
    NoteOffQueue offs(std::greater<NoteOff>(), std::move(storage));
    std::int64_t order = 0;
    auto flushUntil = [&](std::int64_t tick) {
        while (!offs.empty() && offs.top().tick <= tick) {
            t.Running(offs.top().tick, noteOn, offs.top().note, 0);
            offs.pop();
        }
    };

    int lastPan = -1;
    std::uint8_t lastVelocity = DefaultVelocity;
    const int fromRepeatStart = FirstAtOrAfter(track, timeline.repeatStart);
    for (int p = 0; p < timeline.passes && !t.Failed(); ++p) {
        for (int r = p == 0 ? track.first : fromRepeatStart; r != NoLink; r = track.pool[r].next) {
            const Note& e = track.pool[r];
            if (e.x >= timeline.repeatEnd) break;
            if (e.key == NoValue) continue;
            const std::int64_t tick = timeline.Tick(p, e.x);
            flushUntil(tick);
            if (e.pan != NoValue && e.pan != lastPan) {
                t.Event(tick, control, 0x0A, static_cast<std::uint8_t>(PanControllerValue(e.pan)));
                lastPan = e.pan;
            }
            if (e.volume != NoValue) lastVelocity = VelocityOf(e.volume);
            const std::uint8_t note = Data7(e.key + 12);
            t.Running(tick, noteOn, note, lastVelocity);
            const std::int64_t end = std::min<std::int64_t>(e.x + e.length, timeline.repeatEnd);
            offs.push({timeline.Tick(p, end) - (track.pipi ? PipiEarlier : 0), order++, note});
        }
    }
    flushUntil(INT64_MAX);
    t.End();
}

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

void WriteDrumTrack(MidiFileOut& file, const Song& song, const Timeline& timeline) {
    constexpr int firstDrum = song::MelodyTrackCount;
    constexpr int drumTracks = song::TrackCount - song::MelodyTrackCount;
    TrackOut t(file);
    t.Meta(0, 0x03, "DRUMS");
    t.Meta(0, 0x21, std::string_view("\0", 1));
    t.Event(4, 0xB9, 0x79, 0x00);
    t.Event(8, 0xB9, 0x07, 0x64);
    t.Event(8, 0xB9, 0x5B, 0x50);
    t.Event(12, 0xB9, 0x0B, 0x7F);

    // Only the first 256 measures of each drum track are exported.
    const std::int64_t gridEnd = 256 * timeline.measure;
    const std::int64_t passEnd = std::min(timeline.repeatEnd, gridEnd);
    // The walk's very last step: its hits get no note-off.
    const int lastPass =
        timeline.passes > 1 && timeline.repeatStart < timeline.repeatEnd ? timeline.passes - 1 : 0;

    std::array<int, drumTracks> fromRepeatStart{};
    for (int d = 0; d < drumTracks; ++d)
        fromRepeatStart[d] = FirstAtOrAfter(song.track(firstDrum + d), timeline.repeatStart);

    DrumHits pending;
    auto writeOffs = [&] {
        for (int i = 0; i < pending.count; ++i)
            t.Event(i == 0 ? pending.tick + TicksPerStep : t.Last(), 0x89, pending.note[i], 0);
        pending.count = 0;
    };

    std::array<int, drumTracks> cursor{};
    for (int p = 0; p < timeline.passes && !t.Failed(); ++p) {
        const std::int64_t from = timeline.PassStart(p);
        for (int d = 0; d < drumTracks; ++d)
            cursor[d] = p == 0 ? song.track(firstDrum + d).first : fromRepeatStart[d];
        for (;;) {
            std::int64_t step = INT64_MAX;
            for (int d = 0; d < drumTracks; ++d) {
                const Track& track = song.track(firstDrum + d);
                int& r = cursor[d];
                while (r != NoLink && (track.pool[r].x < from || !ExportsAsDrumHit(track.pool[r])))
                    r = track.pool[r].next;
                if (r != NoLink && track.pool[r].x < passEnd)
                    step = std::min<std::int64_t>(step, track.pool[r].x);
            }
            if (step == INT64_MAX) break;
            const std::int64_t tick = timeline.Tick(p, step);
            writeOffs();
            for (int d = 0; d < drumTracks; ++d) {
                const Track& track = song.track(firstDrum + d);
                int& r = cursor[d];
                if (r == NoLink || track.pool[r].x != step) continue;
                const Note& e = track.pool[r];
                const auto note = static_cast<std::uint8_t>(DrumNoteFor(track.waveNumber, e.key));
                t.Event(tick, 0x99, note, VelocityOf(e.volume));
                pending.note[static_cast<std::size_t>(pending.count++)] = note;
                r = e.next;
            }
            pending.tick = tick;
            pending.lastStep = p == lastPass && step == timeline.repeatEnd - 1;
        }
    }
    if (!pending.lastStep) writeOffs();
    t.End();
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

MidiExportResult WriteMidiFile(const Song& song, const MidiExportSettings& settings,
                               const std::string& path) {
    const MidiExportResult failure{false, TextCannotAccess, CaptionExportFailed};
    MidiFileOut file;
    if (!file.Open(path)) return failure;

    Timeline timeline;
    timeline.measure = std::int64_t{song.beatsPerMeasure} * song.stepsPerBeat;
    timeline.repeatStart = song.repeatStart;
    timeline.repeatEnd = song.repeatEnd;
    timeline.passes = std::clamp(settings.repeat, MidiRepeatMin, MidiRepeatMax);

    file.Put("MThd");
    file.Put32(6);
    file.Put16(1);
    file.Put16(11);
    file.Put16(static_cast<unsigned>(TicksPerStep * song.stepsPerBeat));
    WriteTempoTrack(file, song, settings);
    WriteSetupTrack(file);
    for (int i = 0; i < song::MelodyTrackCount && !file.Failed(); ++i)
        WriteMelodyTrack(file, song, settings, timeline, i);
    if (!file.Failed()) WriteDrumTrack(file, song, timeline);
    if (file.Failed() || !file.Commit()) return failure;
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
