// SPDX-License-Identifier: GPL-3.0-or-later
// The piano roll's picture: grid and lane strips, notes in layer order, marks, labels, digits.
#include "ui/piano_roll_renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui/large_picture.h"
#include "ui/picture_copy.h"

namespace tav::ui {
namespace {

using song::NoLink;
using song::NoValue;

// Picture pieces (x, y in the NOTE picture unless said otherwise).
constexpr int TailHeight = 4;
constexpr int HeadHeight = 6;
constexpr int SelectionHeight = 11;
// Left of this x no piece of an event reaches the view: 255 steps of at most 16 px.
constexpr std::int64_t FarLeft = -256 * editor::MaxNoteWidth;
// A measure wider than this is not held in the strips (a song may ask for 255 x 255 steps):
// they then hold beats, and each redraw draws the measure lines over them.
constexpr std::int64_t MaxMeasureStripWidth = 4096;

bool IsBlackKey(int key) {
    switch (key % 12) {
    case 1: case 3: case 6: case 8: case 10: return true;
    default: return false;
    }
}

// The slide offset of a melody track drawn beside the current one, in px downwards.
int SlideOffset(int track) {
    static constexpr int offsets[8] = {2, 2, 1, 1, -1, -1, -2, -2};
    return track >= 0 && track < 8 ? offsets[track] : 0;
}

enum class TrackLayer { Dimmed, Other, Current };

// One redraw's fixed values and the destination.
struct Frame {
    Blitter& out;
    const editor::RenderInputs& in;
    int w, h, W, s, sx, sy;
    int keysTop;   // y of the top key row at scrollY 0
    int clipLeft;   // pieces that end left of this x are skipped
    int clipRight;  // and pieces that start right of this one
    PictureView music, note, number, pan;
    // Per track an event at or before the first at or after sx in list order, from which to
    // look for it (NoLink: from the first event).
    const std::array<int, song::TrackCount>* cursors = nullptr;
};

// Where a redraw at step sx starts drawing a track: the event before its first event at or
// after sx (before its last event when none is), further back over events without a key, so
// that the one keyed note reaching in from the left is drawn. `from` is an event at or before
// that first event in list order (NoLink: the list's start). NoLink for an empty track.
int StartEvent(const song::Track& track, int from, int sx) {
    if (track.first == NoLink) return NoLink;
    auto at = [&](int r) -> const song::Note& { return track.pool[static_cast<std::size_t>(r)]; };
    int e = from == NoLink ? track.first : from;
    for (int guard = 0; at(e).x < sx && at(e).next != NoLink && guard < song::NoteCapacity; ++guard) e = at(e).next;
    if (at(e).prev != NoLink) e = at(e).prev;
    for (int guard = 0; at(e).key == NoValue && at(e).prev != NoLink && guard < song::NoteCapacity; ++guard)
        e = at(e).prev;
    return e;
}

Frame MakeFrame(Blitter& out, const ViewBitmaps& pictures, const editor::RenderInputs& in, int w, int h, int s,
                int clipLeft = 0, int clipRight = 1 << 30) {
    const editor::ViewState& v = *in.view;
    return Frame{out, in, w, h, std::max(v.noteWidth, 1), s, v.scrollX, v.scrollY, v.keysTop, clipLeft, clipRight,
                 PictureView(pictures[PictureMusic]), PictureView(pictures[PictureNote]),
                 PictureView(pictures[PictureNumber]), PictureView(pictures[PicturePan])};
}

void DrawTrack(const Frame& f, int t, TrackLayer layer) {
    const song::Track& track = f.in.song->track(t);
    if (track.first == NoLink) return;
    const PictureView& note = f.note;
    const auto& pool = track.pool;
    auto at = [&](int r) -> const song::Note& { return pool[static_cast<std::size_t>(r)]; };

    int e = StartEvent(track, f.cursors ? (*f.cursors)[static_cast<std::size_t>(t)] : NoLink, f.sx);

    const bool melody = t < song::MelodyTrackCount;
    const int d = (layer != TrackLayer::Current && melody && f.in.flags.slideOverlap) ? SlideOffset(t) : 0;
    const int laneTop = f.h - 162;
    for (int guard = 0; e != NoLink && guard < song::NoteCapacity; ++guard, e = at(e).next) {
        const song::Note& n = at(e);
        // In 64 bits: a step far from scrollX times the width would wrap around into the view.
        const std::int64_t far = (std::int64_t{n.x} - f.sx) * f.W + editor::KeyColumnWidth;
        // Nothing of an event reaches left of its x less a column.
        if (far > f.w || far > f.clipRight) break;
        if (far < FarLeft) continue;
        const int x = static_cast<int>(far);
        // Nothing of this event reaches the area being drawn (tails, a head up to 16 px, marks).
        if (x + std::max(n.length * f.W, 16) <= f.clipLeft) continue;
        if (n.key != NoValue) {
            const int y = f.keysTop + (95 - n.key - f.sy) * editor::RowHeight;
            if (y >= 0 && y < laneTop) {
                int headX, headY, tailX, tailY;
                if (layer == TrackLayer::Dimmed) {
                    const bool black = IsBlackKey(n.key);
                    headX = 32; headY = black ? 104 : 88;
                    tailX = 32; tailY = black ? 100 : 96;
                } else if (layer == TrackLayer::Other) {
                    headX = 16 * (t % 2); headY = 48 + 8 * (t / 2);
                    tailX = 32; tailY = 32 + 4 * (t % 8);
                } else {
                    headX = 16 * (t % 2); headY = 112 + 8 * (t / 2);
                    tailX = 32; tailY = 4 * (t % 8);
                }
                for (int r = 1; r < n.length; ++r) {
                    const int tx = x + r * f.W;
                    if (tx > f.w) break;
                    f.out.Stretched(tx, y + 3 + d, note, tailX, tailY, TailHeight, f.W);
                }
                const int headWidth = f.in.flags.noteEnlarge ? std::min(n.length * f.W, 16) : f.W;
                f.out.Stretched(x, y + 2 + d, note, headX, headY, HeadHeight, f.W >= 16 ? 16 : headWidth);
            }
        }
        if (layer == TrackLayer::Current) {
            if (n.pan != NoValue)
                f.out.EventMark(x, editor::PanMarkTop(f.h, n.pan), note, 16, 16, f.W);
            if (n.volume != NoValue)
                f.out.EventMark(x, editor::VolumeMarkTop(f.h, n.volume), note, 16, 16, f.W);
        }
    }
}

void DrawGroup(const Frame& f, bool drumGroup, bool dimmed) {
    const int current = f.in.song->currentTrack;
    const auto& list = f.in.recency->Group(drumGroup);
    for (int j = 7; j >= 0; --j) {
        const int t = list[static_cast<std::size_t>(j)];
        if (t == current || t < 0 || t >= song::TrackCount) continue;
        DrawTrack(f, t, dimmed ? TrackLayer::Dimmed : TrackLayer::Other);
    }
    if (!dimmed) DrawTrack(f, current, TrackLayer::Current);
}

void DrawSelectionBar(const Frame& f) {
    const editor::SelectionMarks& sel = f.in.selection;
    if (sel.track < 0) return;
    const std::int64_t xs = (std::int64_t{sel.from} - f.sx) * f.W + editor::KeyColumnWidth;
    const std::int64_t xe = (std::int64_t{sel.to} - f.sx) * f.W + editor::KeyColumnWidth;
    const int y = f.h - 13;
    const int setY = (sel.allTracks || sel.track == f.in.song->currentTrack) ? 176 : 192;
    // A piece reaches from a column left of its x to 16 px right of it.
    int x = editor::KeyColumnWidth;
    if (f.clipLeft - 16 > x) x += (f.clipLeft - 16 - x) / f.W * f.W;
    for (; x <= f.w + f.W && x <= f.clipRight; x += f.W) {
        int px = -1, py = setY;
        if (x == xs) {
            if (x == xe) { px = 32; py = 144; } else { px = 0; }
        } else if (x > xs && x < xe) {
            const int step = (x - editor::KeyColumnWidth) / f.W + f.sx;
            if (sel.allTracks && step % 4 == 0) { px = 32; py = 160; } else { px = 16; }
        } else if (x == xe) {
            px = 32;
        }
        if (px >= 0) f.out.Stretched(x, y, f.note, px, py, SelectionHeight, f.W);
    }
}

void DrawDigit(const Frame& f, int x, int y, int digit, int row) {
    if (x < editor::KeyColumnWidth) return;
    f.out.Copy(x, y, f.number, 8 * digit, 12 * row, 8, 12);
}

void DrawMeasureNumbers(const Frame& f, int y) {
    const int count = (f.w / f.W) / f.s + (f.sx % f.s != 0 ? 1 : 0);
    for (int i = 0; i <= count; ++i) {
        const int m = f.sx / f.s + i;
        const int x = i * f.s * f.W - (f.sx % f.s) * f.W + editor::KeyColumnWidth;
        int off = 0;
        if (m >= 1000) {
            DrawDigit(f, x + 1, y, (m / 1000) % 10, 0);
            off = 8;
        }
        DrawDigit(f, x + 1 + off, y, (m / 100) % 10, 0);
        DrawDigit(f, x + 9 + off, y, (m / 10) % 10, 0);
        DrawDigit(f, x + 17 + off, y, m % 10, 0);
    }
}

// The x at which a strip is copied so that its first column lands on the measure line at or
// left of scrollX (right of it for a negative scrollX); a strip of beats starts at the beat line
// at or left of scrollX instead, which serves the same pixels.
int StripLeft(int sx, int s, int c, int W, bool beats) {
    if (!beats || sx % s <= 0) return editor::KeyColumnWidth - (sx % s) * W;
    return editor::KeyColumnWidth - (sx % c) * W;
}

// The measure tile (its columns 64.. of the grid or lane picture) at every measure line from x0
// on, for strips of beats.
void DrawMeasureLines(Blitter& out, const PictureView& tiles, int srcY, int dstY, int height, int x0,
                      int s, int W, int w) {
    const std::int64_t measure = std::int64_t{s} * W;
    for (std::int64_t x = x0; x < w; x += measure)
        if (x + W > 0) out.Copy(static_cast<int>(x), dstY, tiles, 64, srcY, W, height);
}

// Adds where the events of track t from a up to b (exclusive, in list order), all left of the
// view's scrollX, are drawn at it in `layer`: the rows of each head and its tail.
void AddEventPlaces(const editor::RenderInputs& in, int t, TrackLayer layer, int a, int b, ScrollRepaint& r) {
    const editor::ViewState& v = *in.view;
    const int W = std::max(v.noteWidth, 1), w = v.clientWidth, h = v.clientHeight;
    const song::Track& track = in.song->track(t);
    auto at = [&](int i) -> const song::Note& { return track.pool[static_cast<std::size_t>(i)]; };
    const bool melody = t < song::MelodyTrackCount;
    const int d = (layer != TrackLayer::Current && melody && in.flags.slideOverlap) ? SlideOffset(t) : 0;
    const int laneTop = h - 162;
    const QRect area(editor::KeyColumnWidth, 0, std::max(w - editor::KeyColumnWidth, 0), h);
    for (int e = a, guard = 0; e != b && e != NoLink && guard < song::NoteCapacity; ++guard, e = at(e).next) {
        const song::Note& n = at(e);
        const std::int64_t far = (std::int64_t{n.x} - v.scrollX) * W + editor::KeyColumnWidth;
        if (far > w) break;
        if (far < FarLeft) continue;
        const int x = static_cast<int>(far);
        const int end = static_cast<int>(std::min<std::int64_t>(far + std::max(n.length * W, 16), w));
        if (end <= editor::KeyColumnWidth) continue;
        // Its marks are as wide as a step at most: they end at the keyboard's edge.
        if (n.key == NoValue) continue;
        const int y = v.keysTop + (95 - n.key - v.scrollY) * editor::RowHeight;
        if (y >= 0 && y < laneTop) r.Add(QRect(x - 1, y + 2 + d, end - x + 1, HeadHeight).intersected(area));
    }
}

}  // namespace

PianoRollRenderer::DrawnState PianoRollRenderer::Describe(const editor::RenderInputs& in) {
    DrawnState d;
    const editor::ViewState& v = *in.view;
    const song::Song& s = *in.song;
    d.valid = true;
    d.song = in.song;
    d.scrollX = v.scrollX;
    d.scrollY = v.scrollY;
    d.keysTop = v.keysTop;
    d.noteWidth = v.noteWidth;
    d.width = v.clientWidth;
    d.height = v.clientHeight;
    d.beats = s.beatsPerMeasure;
    d.steps = s.stepsPerBeat;
    d.currentTrack = s.currentTrack;
    d.repeatStart = s.repeatStart;
    d.repeatEnd = s.repeatEnd;
    d.drawDouble = in.flags.drawDouble;
    d.slideOverlap = in.flags.slideOverlap;
    d.noteEnlarge = in.flags.noteEnlarge;
    d.alwaysCurrent = in.flags.alwaysCurrent;
    d.selectionTrack = in.selection.track;
    d.selectionFrom = in.selection.from;
    d.selectionTo = in.selection.to;
    d.selectionAllTracks = in.selection.allTracks;
    d.panLabelLit = in.panLabelLit;
    d.volumeLabelLit = in.volumeLabelLit;
    if (in.heldKeys) std::copy_n(in.heldKeys->begin(), editor::KeyCount, d.held.begin());
    d.melody = in.recency->melody;
    d.drums = in.recency->drums;
    return d;
}

ScrollRepaint PianoRollRenderer::RedrawScrolled(const ViewBitmaps& pictures, const editor::RenderInputs& in) {
    ScrollRepaint r;
    if (busy_ || !in.song || !in.view || !in.recency) return r;
    const editor::ViewState& v = *in.view;
    const int w = v.clientWidth, h = v.clientHeight;
    const DrawnState now = Describe(in);
    DrawnState before = drawn_;
    before.scrollX = now.scrollX;
    const std::int64_t shift = (std::int64_t{now.scrollX} - drawn_.scrollX) * std::max(v.noteWidth, 1);
    const int noteArea = w - editor::KeyColumnWidth;
    // A negative scrollX starts the grid right of the keyboard, with black left of it.
    if (!drawn_.valid || !(before == now) || drawn_.scrollX < 0 || now.scrollX < 0 || gridStrip_.isNull() ||
        backBuffer_.width() < w || backBuffer_.height() < h || std::abs(shift) >= noteArea) {
        RedrawView(pictures, in);
        return r;
    }
    r.whole = false;
    if (shift == 0) return r;
    busy_ = true;
    const int d = static_cast<int>(shift);
    r.shift = d;
    // The note area is a ring: turning it by d moves every column without copying a pixel.
    const int ringWidth = RingWidth();
    ring_ = ((ring_ + d) % ringWidth + ringWidth) % ringWidth;
    MoveCursors(in, std::min(now.scrollX, drawn_.scrollX));
    if (d > 0)
        r.Add(QRect(w - d, 0, d, h));
    else
        r.Add(QRect(editor::KeyColumnWidth, 0, -d, h));
    AddLeftEdgeChanges(in, drawn_.scrollX, d, r);
    for (int i = 0; i < r.count; ++i) Paint(pictures, in, r.rects[static_cast<std::size_t>(i)]);
    drawn_ = now;
    busy_ = false;
    return r;
}

void PianoRollRenderer::MoveCursors(const editor::RenderInputs& in, int sx) {
    for (int t = 0; t < song::TrackCount; ++t) {
        const song::Track& track = in.song->track(t);
        auto at = [&](int i) -> const song::Note& { return track.pool[static_cast<std::size_t>(i)]; };
        int& c = cursors_[static_cast<std::size_t>(t)];
        if (!cursorsValid_ || c == NoLink) c = track.first;
        if (c == NoLink) continue;
        for (int guard = 0; at(c).prev != NoLink && at(at(c).prev).x >= sx && guard < song::NoteCapacity; ++guard)
            c = at(c).prev;
        for (int guard = 0; at(c).x < sx && at(c).next != NoLink && guard < song::NoteCapacity; ++guard)
            c = at(c).next;
    }
    cursorsValid_ = true;
}

void PianoRollRenderer::AddLeftEdgeChanges(const editor::RenderInputs& in, int oldScrollX, int shift,
                                           ScrollRepaint& r) const {
    const editor::ViewState& v = *in.view;
    const int w = v.clientWidth, h = v.clientHeight;
    // Drawn at fixed places, cut at the keyboard's edge or reaching past it: digits and repeat
    // marks (each drawn whole or not at all), a held key's glow (32 px past the edge). A scroll
    // to the right brings their old place along with it.
    const int bandRight = std::min(editor::KeyColumnWidth + 32 + std::max(-shift, 0), w);
    const auto band = [&](int top, int rows) {
        r.Add(QRect(editor::KeyColumnWidth, top, bandRight - editor::KeyColumnWidth, rows).intersected(QRect(0, 0, w, h)));
    };
    band(0, 12);
    if (h > 550) band(h - 172, 12);
    band(h > 550 ? h - 184 : h - 172, 12);
    if (in.heldKeys)
        for (int k = 0; k < editor::KeyCount; ++k)
            if ((*in.heldKeys)[static_cast<std::size_t>(k)]) band(KeyTop(v, k), editor::RowHeight);
    // Of the notes that start left of the view a redraw draws one a track (the keyed one
    // nearest): those drawn by only one of the two pictures.
    const bool drumCurrent = in.song->currentTrack >= song::MelodyTrackCount;
    for (int t = 0; t < song::TrackCount; ++t) {
        const bool currentGroup = (t >= song::MelodyTrackCount) == drumCurrent;
        if (!currentGroup && !in.flags.drawDouble) continue;
        const TrackLayer layer = !currentGroup                    ? TrackLayer::Dimmed
                                 : t == in.song->currentTrack ? TrackLayer::Current
                                                              : TrackLayer::Other;
        const song::Track& track = in.song->track(t);
        const int from = cursors_[static_cast<std::size_t>(t)];
        const int was = StartEvent(track, from, oldScrollX), is = StartEvent(track, from, v.scrollX);
        if (was == is) continue;
        if (shift > 0)
            AddEventPlaces(in, t, layer, was, is, r);
        else
            AddEventPlaces(in, t, layer, is, was, r);
    }
}

void PianoRollRenderer::EnsureBackBuffer(int w, int h) {
    if (backBuffer_.width() >= w && backBuffer_.height() >= h) return;
    QImage grown = LargePicture(std::max(w, backBuffer_.width()), std::max(h, backBuffer_.height()));
    if (grown.isNull()) return;
    grown.fill(Qt::black);
    backBuffer_ = grown;
    drawn_ = DrawnState{};
    cursorsValid_ = false;
    ring_ = 0;
}

bool PianoRollRenderer::RebuildStrips(const ViewBitmaps& pictures, int beatsPerMeasure,
                                      int stepsPerBeat, int noteWidth, int clientWidth) {
    drawn_ = DrawnState{};
    cursorsValid_ = false;
    const int s = beatsPerMeasure * stepsPerBeat;
    if (s <= 0 || stepsPerBeat <= 0 || noteWidth <= 0) return false;
    const int W = noteWidth;
    const int w = std::max(clientWidth, 0);
    beatStrips_ = (std::int64_t{s} + 1) * W > MaxMeasureStripWidth;
    const int period = beatStrips_ ? stepsPerBeat : s;
    const int width = (period + 1) * W + w;
    gridStrip_ = QImage(width, editor::OctaveHeight, QImage::Format_RGB32);
    if (gridStrip_.isNull()) {
        laneStrip_ = QImage();
        return false;
    }
    laneStrip_ = QImage(width, 160, QImage::Format_RGB32);
    const QRect all(0, 0, width, 160);
    auto tileX = [&](int i) {
        if (!beatStrips_ && i % s == 0) return 64;
        if (i % stepsPerBeat == 0) return 80;
        return W >= 8 ? 96 : 97;
    };
    for (int i = 0; i <= w / W + period; ++i) {
        CopyRect(gridStrip_, all, i * W, 0, pictures[PictureMusic], tileX(i), 0, W, editor::OctaveHeight);
        if (!laneStrip_.isNull())
            CopyRect(laneStrip_, all, i * W, 0, pictures[PicturePan], tileX(i), 0, W, 160);
    }
    return true;
}

void PianoRollRenderer::RedrawView(const ViewBitmaps& pictures, const editor::RenderInputs& in) {
    if (busy_ || !in.song || !in.view || !in.recency) return;
    busy_ = true;
    const editor::ViewState& v = *in.view;
    const int w = v.clientWidth, h = v.clientHeight;
    EnsureBackBuffer(w, h);
    drawn_ = DrawnState{};
    cursorsValid_ = false;
    ring_ = 0;
    if (w > 0 && h > 0 && !backBuffer_.isNull()) {
        Paint(pictures, in, QRect(0, 0, w, h));
        drawn_ = Describe(in);
    }
    busy_ = false;
}

void PianoRollRenderer::Paint(const ViewBitmaps& pictures, const editor::RenderInputs& in, const QRect& clip) {
    if (ring_ == 0) {
        PaintPart(pictures, in, clip, 0);
        return;
    }
    QRect parts[3];
    int shifts[3];
    const int n = SplitRing(clip, editor::KeyColumnWidth, ring_, RingWidth(), parts, shifts);
    for (int i = 0; i < n; ++i) PaintPart(pictures, in, parts[i], shifts[i]);
}

void PianoRollRenderer::PaintPart(const ViewBitmaps& pictures, const editor::RenderInputs& in, const QRect& clip,
                                  int shift) {
    const editor::ViewState& v = *in.view;
    const int w = v.clientWidth, h = v.clientHeight;
    const int s = std::max(in.song->beatsPerMeasure * in.song->stepsPerBeat, 1);
    Blitter out(backBuffer_, clip, shift);
    Frame f = MakeFrame(out, pictures, in, w, h, s, clip.left(), clip.left() + clip.width());
    if (cursorsValid_) f.cursors = &cursors_;
    const int x0 = editor::KeyColumnWidth - (f.sx % s) * f.W;
    const int y0 = f.keysTop - (f.sy % 12) * editor::RowHeight;
    // Black where neither the grid strip nor the keyboard will cover the client area: below
    // the eight octaves, above them (the band of a tall window, or a negative scrollY from a
    // VPOS or thumb taken as is), and everywhere when a negative scrollX starts the grid right
    // of the keyboard.
    const int coveredStart = gridStrip_.isNull() || x0 > editor::KeyColumnWidth ? h : std::clamp(y0, 0, h);
    const int coveredEnd = std::clamp(y0 + 8 * editor::OctaveHeight, coveredStart, h);
    const QRect area = clip.intersected(QRect(0, 0, w, h));
    const qsizetype stride = backBuffer_.bytesPerLine();
    uchar* bits = backBuffer_.bits();
    auto fillBlack = [&](int from, int to) {
        from = std::max(from, area.top());
        to = std::min(to, area.bottom() + 1);
        for (int y = from; y < to; ++y)
            std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + area.left() + shift, area.width(), qRgb(0, 0, 0));
    };
    fillBlack(0, coveredStart);
    fillBlack(coveredEnd, h);
    const int stripX = StripLeft(f.sx, s, std::max(int{in.song->stepsPerBeat}, 1), f.W, beatStrips_);
    if (!gridStrip_.isNull()) {
        const PictureView grid(gridStrip_);
        for (int n = 0; n < 8; ++n) {
            out.Copy(stripX, y0 + editor::OctaveHeight * n, grid, 0, 0, w - stripX, editor::OctaveHeight);
            if (beatStrips_)
                DrawMeasureLines(out, f.music, 0, y0 + editor::OctaveHeight * n, editor::OctaveHeight, x0, s, f.W, w);
        }
    }
    if (!laneStrip_.isNull()) {
        out.Copy(stripX, h - 160, PictureView(laneStrip_), 0, 0, w - stripX, 160);
        if (beatStrips_) DrawMeasureLines(out, f.pan, 0, h - 160, 160, x0, s, f.W, w);
    }

    const auto* held = in.heldKeys;
    if (held)
        for (int k = 0; k < editor::KeyCount; ++k)
            if ((*held)[static_cast<std::size_t>(k)])
                out.Copy(0, KeyTop(v, k), f.music, 112, 132 - 12 * (k % 12), 96, 12);

    const bool drumCurrent = in.song->currentTrack >= song::MelodyTrackCount;
    if (in.flags.drawDouble) DrawGroup(f, !drumCurrent, true);
    DrawGroup(f, drumCurrent, false);

    for (int n = 0; n < 8; ++n) out.Copy(0, y0 + editor::OctaveHeight * n, f.music, 0, 0, 64, editor::OctaveHeight);
    if (held)
        for (int k = 0; k < editor::KeyCount; ++k) {
            if (!(*held)[static_cast<std::size_t>(k)]) continue;
            const int c = k % 12;
            for (int n = 0; n < 8; ++n)
                out.Copy(0, f.keysTop + (95 - c - f.sy) * editor::RowHeight - editor::OctaveHeight * n, f.music, 208, 132 - 12 * c, 64, 12);
            out.Copy(0, KeyTop(v, k), f.music, 112, 132 - 12 * c, 64, 12);
        }

    DrawSelectionBar(f);

    DrawMeasureNumbers(f, 0);
    if (h > 550) DrawMeasureNumbers(f, h - 172);
    for (int n = 0; n < 8; ++n) out.Copy(55, f.keysTop + (95 - 12 * n - f.sy) * editor::RowHeight, f.number, 8 * n, 12, 8, 12);

    const int repeatY = h > 550 ? h - 184 : h - 172;
    const auto drawMark = [&](std::int32_t step, int pieceX) {
        const std::int64_t x = (std::int64_t{step} - f.sx) * f.W + editor::KeyColumnWidth;
        if (x >= editor::KeyColumnWidth && x <= w) out.Copy(static_cast<int>(x), repeatY, f.note, pieceX, 32, 16, 12);
    };
    drawMark(in.song->repeatStart, 0);
    drawMark(in.song->repeatEnd, 16);

    out.Copy(0, h - 160, f.pan, 0, 0, 64, 160);
    if (in.flags.alwaysCurrent) out.Copy(0, h - 16, f.note, 0, 208, 64, 16);
    if (in.panLabelLit) out.Copy(0, h - 160, f.note, 0, 224, 64, 72);
    if (in.volumeLabelLit) out.Copy(0, h - 88, f.note, 0, 296, 64, 72);
}

void PianoRollRenderer::RedrawSelectionRow(const ViewBitmaps& pictures, const editor::RenderInputs& in) {
    if (busy_ || !in.song || !in.view || backBuffer_.isNull()) return;
    const editor::ViewState& v = *in.view;
    const int w = v.clientWidth, h = v.clientHeight;
    if (w <= 0 || h <= 0) return;
    const int s = std::max(in.song->beatsPerMeasure * in.song->stepsPerBeat, 1);
    const int W = std::max(v.noteWidth, 1);
    const int x0 = editor::KeyColumnWidth - (v.scrollX % s) * W;
    const int stripX = StripLeft(v.scrollX, s, std::max(int{in.song->stepsPerBeat}, 1), W, beatStrips_);
    // Only right of the label column, so the Select label stays intact.
    QRect parts[3];
    int shifts[3];
    const QRect lanes(editor::KeyColumnWidth, 0, std::max(w - editor::KeyColumnWidth, 0), h);
    const int n = SplitRing(lanes, editor::KeyColumnWidth, ring_, RingWidth(), parts, shifts);
    for (int i = 0; i < n; ++i) {
        Blitter out(backBuffer_, parts[i], shifts[i]);
        if (!laneStrip_.isNull()) {
            out.Copy(stripX, h - 16, PictureView(laneStrip_), 0, 144, w - stripX, 16);
            if (beatStrips_)
                DrawMeasureLines(out, PictureView(pictures[PicturePan]), 144, h - 16, 16, x0, s, W, w);
        }
        DrawSelectionBar(MakeFrame(out, pictures, in, w, h, s, parts[i].left(), parts[i].left() + parts[i].width()));
    }
}

QImage PianoRollRenderer::ClientPicture(int w, int h) const {
    QImage picture(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (backBuffer_.isNull()) return picture;
    QRect parts[3];
    int shifts[3];
    const int n = SplitRing(picture.rect(), editor::KeyColumnWidth, ring_, RingWidth(), parts, shifts);
    for (int i = 0; i < n; ++i)
        CopyRect(picture, picture.rect(), parts[i].left(), parts[i].top(), backBuffer_, parts[i].left() + shifts[i],
                 parts[i].top(), parts[i].width(), parts[i].height());
    return picture;
}

}  // namespace tav::ui
