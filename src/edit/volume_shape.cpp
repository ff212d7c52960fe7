// SPDX-License-Identifier: GPL-3.0-or-later
// The thirteen volume curves, volume events inside notes, and the Note Volume menu commands.
#include "edit/volume_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "edit/range_edit.h"
#include "song/random.h"
#include "song/song.h"

namespace tav::edit {
namespace {

using song::NoLink;
using song::NoValue;
using song::Note;
using song::Track;

// e - 1, the divisor that maps exp(0..1) - 1 onto 0..1.
constexpr double E = 1.718281828459045;
constexpr double TwoPi = 6.283185307179586;

// Limits v to 0..hi and drops the fraction.
std::uint8_t Store(double v, int hi = 254) {
    if (!(v > 0.0)) return 0;
    if (v > hi) return static_cast<std::uint8_t>(hi);
    return static_cast<std::uint8_t>(v);
}

// 1 - (exp(q^2) - 1) / E, or 1 when the divisor n is not positive.
double FallSquare(double i, double n) {
    if (!(n > 0.0)) return 1.0;
    const double q = i / n;
    return 1.0 - (std::exp(q * q) - 1.0) / E;
}

double FallFourth(double i, double n) {
    if (!(n > 0.0)) return 1.0;
    const double q = i / n;
    return 1.0 - (std::exp(q * q * q * q) - 1.0) / E;
}

// (exp(((c - i) / c)^p) - 1) / E with pow, or 1 when c is not positive.
double Rise(double i, double c, double p) {
    if (!(c > 0.0)) return 1.0;
    return (std::exp(std::pow((c - i) / c, p)) - 1.0) / E;
}

// One normally distributed sample (standard deviation 1) by the Box-Muller transform: cosine
// for odd events, sine for even ones.
double Noise(song::RandomGenerator& random, bool odd) {
    double u1 = 0.0;
    do {
        u1 = random.Next() / 32767.0;
    } while (u1 == 0.0);
    const double rho = std::sqrt(-2.0 * std::log(u1));
    const double theta = (random.Next() / 32767.0) * TwoPi;
    return (odd ? std::cos(theta) : std::sin(theta)) * rho;
}

// Factor of curve 72 for an event at step x, given the steps of the first and last event that
// carry a volume.
double SmallAtEndFactor(std::int64_t x, std::int64_t firstX, std::int64_t lastX) {
    const std::int64_t span = lastX - firstX;
    const std::int64_t k = x - firstX;
    switch (span) {
    case 0: return 1.0;
    case 1: return k == 1 ? 0.92 : 1.0;
    case 2: return k == 1 ? 0.95 : k == 2 ? 0.87 : 1.0;
    case 3: return k == 1 ? 0.95 : k == 2 ? 0.9 : k == 3 ? 0.75 : 1.0;
    default:
        if (x == lastX - 2) return 0.92;
        if (x == lastX - 1) return 0.87;
        if (x == lastX) return 0.55;
        return 1.0;
    }
}

// The first free record at or after *cursor in pool order; records are only taken, never freed,
// while a cursor is in use, so this equals a search from the start of the pool.
int TakeFree(Track& track, int& cursor) {
    while (cursor < song::NoteCapacity && track.pool[cursor].length != 0) ++cursor;
    return cursor < song::NoteCapacity ? cursor : NoLink;
}

// Runs curve `mode` over the events from record `start` on while they start at or before `to`.
void ShapeFrom(Track& track, int start, std::int64_t to, std::uint8_t mode, std::uint8_t defaultVolume,
               song::RandomGenerator& random) {
    std::array<std::int16_t, song::NoteCapacity> records;
    std::array<std::uint8_t, song::NoteCapacity> volumes;
    std::array<std::int32_t, song::NoteCapacity> steps;
    int c = 0;
    for (int r = start; r != NoLink && track.pool[r].x <= to && c < song::NoteCapacity; r = track.pool[r].next, ++c) {
        records[c] = static_cast<std::int16_t>(r);
        volumes[c] = track.pool[r].volume;
        steps[c] = track.pool[r].x;
    }
    ApplyVolumeCurve(std::span(volumes.data(), c), std::span(steps.data(), c), mode, defaultVolume, random);
    for (int i = 0; i < c; ++i) track.pool[records[i]].volume = volumes[i];
}

}  // namespace

int ModifyVolumeCurve(song::Song& song, const RangeEdit& edit, song::RandomGenerator& random) {
    if (edit.track >= song::TrackCount) return 0;
    Track& track = song.track(edit.track);
    const int start = song::FirstEventAtOrAfter(track, edit.from);
    if (start == NoLink || track.pool[start].x > edit.to) return 0;
    ShapeFrom(track, start, edit.to, edit.mode, song.defaultVolume[edit.track], random);
    return 1;
}

void ApplyVolumeCurve(std::span<std::uint8_t> volumes, std::span<const std::int32_t> steps,
                      std::uint8_t mode, std::uint8_t defaultVolume, song::RandomGenerator& random) {
    const int c = static_cast<int>(volumes.size());
    int firstIndex = -1;
    int lastIndex = -1;
    double max = 0.0;
    for (int i = 0; i < c; ++i) {
        if (volumes[i] == NoValue) continue;
        max = std::max(max, static_cast<double>(volumes[i]));
        if (firstIndex < 0) firstIndex = i;
        lastIndex = i;
    }
    if (firstIndex < 0) return;  // only events with a volume ever change
    const double first = volumes[firstIndex];
    const double last = volumes[lastIndex];
    const double w = volumes[0];  // curve 72 starts from the first event's byte as stored
    const std::int64_t firstX = steps[firstIndex];
    const std::int64_t lastX = steps[lastIndex];
    const double dc = c;

    if ((mode == CurveTremoloDecay || mode == CurveFadeStartToEnd) && c == 1) return;

    double tremolo = 1.02;
    const int half = (c + 1) / 2;
    const double halfLength = c * 0.5;
    for (int i = 0; i < c; ++i) {
        if (mode == CurveTremoloDecay) tremolo = std::min(tremolo + 0.0075, 1.3);
        if (volumes[i] == NoValue) continue;
        const double di = i;
        double v = 0.0;
        int hi = 254;
        switch (mode) {
        case CurveFadeOutVerySlow: {
            double n = 3.5;
            if (c < 4)
                n = dc - 0.4000000059604645;
            else if (c > 4)
                n = static_cast<double>(static_cast<float>(c) - 0.8f);
            v = max * FallFourth(di, n);
            break;
        }
        case CurveFadeOutSlow: {
            const double n = c < 4 ? dc : c == 4 ? 3.5 : dc - 1.0;
            v = max * FallSquare(di, n);
            break;
        }
        case CurveFadeOutLinear: v = (max / dc) * (dc - di); break;
        case CurveFadeOutFast: v = max * Rise(di, dc, 2.0); break;
        case CurveFadeOutVeryFast: v = max * Rise(di, dc, 4.0); break;
        case CurveDefaultValue: v = defaultVolume; break;
        case CurveFadeOutSCurve:
            if (i < half) {
                v = (max * 0.5) * FallSquare(di, halfLength) + max * 0.5;
            } else {
                const double j = i - half;
                v = max * Rise(j, halfLength, 2.0) * 0.5;
            }
            break;
        case CurveFadeOutSmallAtEnd: v = w * SmallAtEndFactor(steps[i], firstX, lastX); break;
        case CurveTremoloDecay: {
            const double a = max * FallSquare(di, dc - 0.800000011920929);
            v = i % 2 == 0 ? a * tremolo : a / tremolo;
            break;
        }
        case CurveRandom:
            v = Noise(random, i % 2 == 1) * 12.0 + volumes[i];
            hi = 250;
            break;
        case CurveFadeStartToEnd: v = last + ((first - last) / (dc - 1.0)) * (dc - 1.0 - di); break;
        case CurveFadeInSlow: v = c == 1 ? max : max / ((dc - 1.0) * (dc - 1.0)) * (di * di); break;
        case CurveFadeInLinear: v = c == 1 ? max : max / (dc - 1.0) * di; break;
        default: return;  // 78..82 and anything else: no change
        }
        volumes[i] = Store(v, hi);
    }
}

int AddVolumeEvents(song::Song& song, const RangeEdit& edit, int kind, song::RandomGenerator& random) {
    if (edit.track >= song::TrackCount) return 0;
    Track& track = song.track(edit.track);
    if (song::CountNotes(song, edit.track, edit.from, edit.to) == 0) return 0;
    const bool fill = kind >= 1 && kind <= 19;
    const bool clear = kind == VolumeKindClear;
    int cursor = 0;

    int p = song::FirstEventAtOrAfter(track, edit.from);
    while (p != NoLink && track.pool[p].x <= edit.to) {
        const int successor = track.pool[p].next;
        const Note head = track.pool[p];
        const std::int64_t end = std::int64_t{head.x} + head.length - 1;  // P's last step
        // `before` is the last event that starts before step s.
        int before = p;
        for (std::int64_t s = std::int64_t{head.x} + 1; s <= end && s <= edit.to; ++s) {
            if (s < edit.from) continue;
            while (track.pool[before].next != NoLink && track.pool[track.pool[before].next].x < s)
                before = track.pool[before].next;
            const int at = track.pool[before].next;
            const bool taken = at != NoLink && track.pool[at].x == s;
            if (clear) {
                if (taken) {
                    song::UnlinkNote(track, at);
                    track.pool[at].length = 0;
                }
                continue;
            }
            if (!fill || taken || (kind == VolumeKindSmallAtEnd && s < end - 2)) continue;
            const int r = TakeFree(track, cursor);
            if (r == NoLink) return 0;
            Note& e = track.pool[r];
            e.x = static_cast<std::int32_t>(s);
            e.length = 1;
            e.key = NoValue;
            e.volume = head.volume;
            e.pan = NoValue;
            song::LinkNoteAfter(track, r, before);
            before = r;
        }
        // The curve over P and the events inside it, as ModifyVolume over [P.x, P's last step].
        if (fill && head.key != NoValue)
            ShapeFrom(track, p, end, static_cast<std::uint8_t>(kind + 64), song.defaultVolume[edit.track], random);
        // A removed successor is skipped: the walk goes on with what now follows P.
        p = successor != NoLink && track.pool[successor].length != 0 ? successor : track.pool[p].next;
    }
    return 1;
}

int ShapeVolumeN(int command) {
    if (command >= 40191 && command <= 40230 && command != 40210) return command - 40190;
    if (command >= 40241 && command <= 40249) return command - 40220;
    if (command >= 40270 && command <= 40273) return command - 40240;
    if (command == 40240) return 40;
    return -1;
}

}  // namespace tav::edit
