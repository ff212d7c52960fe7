// SPDX-License-Identifier: GPL-3.0-or-later
// A picture kept up to date by moving it on each scroll equals a whole redraw, pixel for pixel.
#include <QTest>
#include <memory>
#include <random>

#include "coded_picture.h"
#include "edit/event_list_helpers.h"
#include "song/song.h"
#include "ui/piano_roll_renderer.h"
#include "ui/piano_roll_view.h"

using namespace tav;
using namespace tav::ui;
using namespace tav::editor;
using tav::test::CodedPicture;

namespace {

// A note at its place in time order; nothing when the track's pool is full.
void AddNote(song::Song& song, int track, int x, int key, int length, int volume, int pan) {
    if (song::FindFreeNote(song, track) < 0) return;
    // The event takes the length before the key, the other way round from this helper's
    // parameters.
    test::AddEvent(song, track, {x, length, key, volume, pan});
}

// Long notes that cross the view's edges at many scroll positions, short dense ones, events
// without a key and marks, on tracks of both groups.
std::unique_ptr<song::Song> MixedSong(int beats, int steps) {
    auto s = std::make_unique<song::Song>();
    s->beatsPerMeasure = static_cast<std::uint8_t>(beats);
    s->stepsPerBeat = static_cast<std::uint8_t>(steps);
    // The seed is fixed and the standard fixes this generator's output, so each run draws the same
    // song and a failure can be repeated.
    std::mt19937 random(7);
    for (int t = 0; t < song::TrackCount; ++t) {
        int x = t;
        for (int i = 0; i < 160; ++i) {
            const int kind = static_cast<int>(random() % 10);
            // About one event in ten lasts 120 to 254 steps, the others 1 to 6.
            const int length = kind == 0 ? 120 + static_cast<int>(random() % 135) : 1 + static_cast<int>(random() % 6);
            const int key = kind == 1 ? song::NoValue : 10 + static_cast<int>(random() % 80);
            const int volume = random() % 2 ? static_cast<int>(random() % 255) : song::NoValue;
            const int pan = random() % 2 ? static_cast<int>(random() % 13) : song::NoValue;
            AddNote(*s, t, x, key, length, volume, pan);
            // Events start 1 to 9 steps apart, 5 on average, so the 160 of a track spread over
            // about 800 steps and no two share a start.
            x += 1 + static_cast<int>(random() % 9);
        }
    }
    AddNote(*s, 3, 1000, 50, 3, 100, 6);  // a long way right, for numbers of four digits
    s->currentTrack = 3;
    s->repeatStart = 40;
    s->repeatEnd = 300;
    return s;
}

// Ignores what the widget reports, so resizing it cannot change the view behind the test's back.
struct NoOwner : PianoRollViewOwner {
    void ViewResized(int, int) override {}
    void ViewWheel(int, bool) override {}
};

}  // namespace

// Runs one long sequence of scrolls, zooms and state changes for each view size and measure in the
// data table, comparing the pictures after each change.
class RendererScrollTest : public QObject {
    Q_OBJECT

    ViewBitmaps pictures;

    // Two renderers get the same inputs: moved is drawn whole once and from then on updated by
    // RedrawScrolled, while whole is drawn afresh before each comparison. A mistake in moving the
    // picture stays in moved and so also shows in later comparisons.
    void Sequence(int beats, int steps, int width, int height) {
        for (int s = 0; s < ViewPictureCount; ++s) pictures.Store(s, CodedPicture(s));
        auto song = MixedSong(beats, steps);
        ViewState view;
        view.clientWidth = width;
        view.clientHeight = height;
        view.maxScrollX = 20000;
        UpdateVerticalExtent(view, height);
        if (view.maxScrollY > 0) view.scrollY = 30;
        TrackRecency recency;
        // Track 3 ends as the most recent with 12 just before it, in step with the current track
        // set in MixedSong.
        recency.MakeCurrent(3);
        recency.MakeCurrent(12);
        recency.MakeCurrent(3);
        std::array<std::uint8_t, 256> held{};
        // Song, view, recency and held keys are passed by pointer, so later changes to them reach
        // the next draw by themselves. The selection and flags are values and have to be changed
        // in this struct.
        RenderInputs in;
        in.song = song.get();
        in.view = &view;
        in.recency = &recency;
        in.heldKeys = &held;
        in.selection = {3, 20, 35, false};

        PianoRollRenderer moved, whole;
        auto rebuild = [&] {
            for (PianoRollRenderer* r : {&moved, &whole})
                r->RebuildStrips(pictures, beats, steps, view.noteWidth, view.clientWidth);
        };
        rebuild();
        // RedrawScrolled builds on the picture already there, so the first one has to be drawn
        // whole.
        moved.RedrawView(pictures, in);
        int incremental = 0;
        auto compare = [&](const char* what) {
            whole.RedrawView(pictures, in);
            const QRect client(0, 0, view.clientWidth, view.clientHeight);
            // The moved picture may be stored turned, so ClientPicture is asked for it in screen
            // order; the one just redrawn whole is read straight from its buffer.
            const QImage a = moved.ClientPicture(view.clientWidth, view.clientHeight), b = whole.BackBuffer().copy(client);
            if (a != b) {
                // The pixels are walked only after a mismatch, to name the first one that differs.
                // QFAIL leaves just this lambda, so the sequence itself goes on.
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x)
                        if (a.pixel(x, y) != b.pixel(x, y))
                            QFAIL(qPrintable(QString("%1 at scrollX %2, width %3: first difference at %4, %5")
                                                 .arg(what).arg(view.scrollX).arg(view.noteWidth).arg(x).arg(y)));
            }
        };
        auto check = [&](const char* what) {
            const ScrollRepaint r = moved.RedrawScrolled(pictures, in);
            // RedrawScrolled may choose a whole redraw; only calls that really shifted the picture
            // are counted for the check at the end.
            if (!r.whole && r.shift != 0) ++incremental;
            compare(what);
        };
        // What the widget paints from the turned picture.
        NoOwner owner;
        PianoRollView widget(owner);
        widget.resize(view.clientWidth, view.clientHeight);
        widget.SetPicture(&moved);
        // Compares with the last whole redraw, so it must follow a check with no change to the
        // inputs in between. The grab is converted because QImage equality also compares the
        // format.
        auto checkWidget = [&](const char* what) {
            const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(shown == whole.BackBuffer().copy(0, 0, view.clientWidth, view.clientHeight), what);
        };
        auto scrollBy = [&](int d, const char* what) {
            SetScrollX(view, view.scrollX + d);
            check(what);
        };

        // Following playback: a step at a time, then further.
        for (int i = 0; i < 40; ++i) scrollBy(1, "step right");
        QVERIFY(moved.Ring() != 0);
        checkWidget("widget after steps");
        for (int d : {2, 3, 5, 16, 17, 31}) scrollBy(d, "right");
        for (int d : {-1, -2, -7, -16, -33}) scrollBy(d, "left");
        // Goes so far that no column of the old picture can be kept: at 1280 px and 16 px a step
        // this is 83 steps, with at most 80 in view.
        scrollBy(view.clientWidth / view.noteWidth + 3, "right by more than the width");
        scrollBy(-(view.clientWidth / view.noteWidth + 5), "left by more than the width");
        SetScrollX(view, 0);
        check("to the start");
        for (int i = 0; i < 12; ++i) scrollBy(1, "from the start");

        // Zoom: the strips are rebuilt, then steps at the new width.
        for (int w : {12, 4, 6, 16}) {
            view.noteWidth = w;
            // The strips are made for one note width, so they must be rebuilt before the next
            // draw.
            rebuild();
            check("zoom");
            for (int d : {1, 1, 3, -2, 9, -11}) scrollBy(d, "after zoom");
        }
        if (view.maxScrollY > 0) {
            view.scrollY = 12;
            check("vertical scroll");
            scrollBy(4, "after vertical scroll");
        }
        // No track has this number, so the marks drawn so far have to vanish from the moved
        // picture.
        in.selection = {-256, 0, 0, false};
        check("selection gone");
        scrollBy(2, "without selection");
        in.selection = {5, 60, 200, true};
        check("all-tracks selection");
        for (int i = 0; i < 6; ++i) scrollBy(3, "with all-tracks selection");
        held[50] = 1;
        held[61] = 1;
        check("held keys");
        for (int i = 0; i < 6; ++i) scrollBy(1, "with held keys");
        for (int d : {-1, -3, -2}) scrollBy(d, "left with held keys");
        // Repeat marks and measure numbers cut at the keyboard's edge, at a zoom where a step is
        // narrower than a mark, both ways.
        view.noteWidth = 6;
        rebuild();
        // The marks stand 3 and 5 steps right of the first visible step, so the 8 single steps
        // push both past the keyboard's edge, and the steps back, 8 in total, bring them in again.
        song->repeatStart = view.scrollX + 3;
        song->repeatEnd = view.scrollX + 5;
        check("repeat marks near the edge");
        for (int i = 0; i < 8; ++i) scrollBy(1, "repeat marks across the edge");
        for (int d : {-1, -1, -2, -1, -3}) scrollBy(d, "repeat marks back across the edge");
        view.noteWidth = 16;
        rebuild();
        check("zoomed back");
        in.flags.drawDouble = false;
        check("one group");
        for (int d : {1, 4, -3}) scrollBy(d, "one group");
        song->currentTrack = 12;
        check("drum track current");
        for (int d : {1, 4, -3}) scrollBy(d, "drums");
        SetScrollX(view, 990);
        check("far right");
        for (int i = 0; i < 30; ++i) scrollBy(1, "four-digit measures");
        checkWidget("widget far right");
        in.selection = {3, 1005, 1012, false};
        QVERIFY(moved.Ring() != 0);
        moved.RedrawSelectionRow(pictures, in);
        compare("selection row drawn into the turned picture");
        // Without this count the test would also pass if each scroll fell back to a whole redraw,
        // which equals the other picture anyway.
        QVERIFY2(incremental > 100, "most scrolls moved the picture");
    }

private slots:
    void movedPictureEqualsWholeRedraw_data() {
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("4 x 4, 1280 x 720") << 4 << 4 << 1280 << 720;
        QTest::newRow("3 x 5, 700 x 540") << 3 << 5 << 700 << 540;
        QTest::newRow("measures held as beats") << 16 << 16 << 900 << 600;
        QTest::newRow("tall window") << 4 << 4 << 1000 << 1500;
    }
    void movedPictureEqualsWholeRedraw() {
        QFETCH(int, beats);
        QFETCH(int, steps);
        QFETCH(int, width);
        QFETCH(int, height);
        Sequence(beats, steps, width, height);
    }
};

QTEST_MAIN(RendererScrollTest)
#include "renderer_scroll_test.moc"
