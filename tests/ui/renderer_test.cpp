// SPDX-License-Identifier: GPL-3.0-or-later
// The piano roll's picture: which piece and which column of it lands on chosen pixels.
#include <QTest>

#include "coded_picture.h"
#include "song/song.h"
#include "ui/piano_roll_renderer.h"

using namespace tav;
using namespace tav::ui;
using namespace tav::editor;
using tav::test::CodedPicture;

namespace {

// Draws small songs from coded pictures, in which the colour of a pixel tells its picture slot and
// position, then reads chosen pixels of the back buffer to learn which source pixel landed there.
// Before each test init loads the pictures and resets the song, view, flags and selection. A test
// then adds notes, changes those members and calls Draw, and looks at the result through At or
// ExpectColumns. Changes show only after the next draw. Tests that need held keys, lit labels or
// the selection row alone fill in RenderInputs and call the renderer themselves.
struct Source {
    int slot;  // -1: not from a picture
    int x;
    int y;
    bool operator==(const Source& o) const { return slot == o.slot && x == o.x && y == o.y; }
};

// Red holds x, green the low byte of y, and blue 16 times (slot + 1) plus y / 256. Red 32, green
// 44, blue 49 gives slot 49 / 16 - 1 = 2, x 32 and y 44 + 256 = 300. A blue below 16, as in black,
// gives -1: not from a picture.
Source Decode(QRgb pixel) {
    const int tag = qBlue(pixel) / 16 - 1;
    if (tag < 0 || tag >= ViewPictureCount) return {-1, 0, 0};
    return {tag, qRed(pixel), qGreen(pixel) + 256 * (qBlue(pixel) % 16)};
}

// QTest::toString allocates the text with new[] and QCOMPARE deletes it after use, so a literal or
// a local buffer must not be returned here.
char* Text(const Source& s) {
    return QTest::toString(QString("slot %1 (%2, %3)").arg(s.slot).arg(s.x).arg(s.y));
}

}  // namespace

namespace QTest {
// Has to stand before the first QCOMPARE of two Source values, which would otherwise instantiate
// the general template.
template <>
char* toString(const Source& s) { return Text(s); }
}  // namespace QTest

class RendererTest : public QObject {
    Q_OBJECT

    ViewBitmaps pictures;
    std::unique_ptr<song::Song> song;
    ViewState view;
    TrackRecency recency;
    // Not replaced by init, so its buffer carries over from test to test. A test has to draw
    // before it reads pixels.
    PianoRollRenderer renderer;
    RenderFlags flags;
    SelectionMarks selection;

    // Puts an event into a free slot of the track's pool and links it in time order. The track
    // must still have a free slot. Volume and pan default to NoValue, and so may the key, for an
    // event that only sets a volume or pan.
    void AddNote(int track, int x, int key, int length, int volume = song::NoValue, int pan = song::NoValue) {
        song::Track& t = song->track(track);
        const int r = song::FindFreeNote(*song, track);
        song::Note& n = t.pool[static_cast<std::size_t>(r)];
        n.x = x;
        n.key = static_cast<std::uint8_t>(key);
        n.length = static_cast<std::uint8_t>(length);
        n.volume = static_cast<std::uint8_t>(volume);
        n.pan = static_cast<std::uint8_t>(pan);
        int after = song::NoLink;
        // Finds the last event that starts before x; with events at 0 and 4, a new one at 3 goes
        // after the one at 0. An event at the same x is not passed, so the new one goes before it.
        // With none earlier, after stays NoLink.
        for (int e = t.first; e != song::NoLink && t.pool[static_cast<std::size_t>(e)].x < x;
             e = t.pool[static_cast<std::size_t>(e)].next)
            after = e;
        song::LinkNoteAfter(t, r, after);
    }

    void Draw() {
        // The strips depend on the measure, the note width and the client width, so they are
        // rebuilt each time and a test may change these freely between draws.
        renderer.RebuildStrips(pictures, song->beatsPerMeasure, song->stepsPerBeat, view.noteWidth,
                               view.clientWidth);
        editor::RenderInputs in;
        in.song = song.get();
        in.view = &view;
        in.recency = &recency;
        in.flags = flags;
        in.selection = selection;
        renderer.RedrawView(pictures, in);
    }

    Source At(int x, int y) const { return Decode(renderer.BackBuffer().pixel(x, y)); }

    // The source columns that columns x..x+n-1 of row y came from, in one picture row.
    void ExpectColumns(int x, int y, int slot, int sy, const std::vector<int>& columns) {
        // A failed QCOMPARE returns from this helper only, so the calling test goes on to its next
        // check.
        for (std::size_t i = 0; i < columns.size(); ++i)
            QCOMPARE(At(x + static_cast<int>(i), y), (Source{slot, columns[i], sy}));
    }

private slots:
    // Qt Test calls this before each test function and again before each row of a data table.
    void init() {
        for (int s = 0; s < ViewPictureCount; ++s) pictures.Store(s, CodedPicture(s));
        song = std::make_unique<song::Song>();
        view = editor::ViewState();
        view.clientWidth = 560;
        view.clientHeight = 500;
        // Rows count down from key 95, so key 62 is on top and key 60 lies two rows lower, at y
        // (95 - 60 - 33) * 12 = 24.
        view.scrollY = 33;
        recency = editor::TrackRecency();
        flags = editor::RenderFlags();
        selection = editor::SelectionMarks();
    }

    void headAndTailAtFullWidth() {
        AddNote(0, 0, 60, 3);
        Draw();
        const int y = (95 - 60 - 33) * 12;
        std::vector<int> all(16);
        for (int i = 0; i < 16; ++i) all[static_cast<std::size_t>(i)] = i;
        // The keyboard takes the first 64 columns, so step 0 starts at x 64. The head begins 2 px
        // below the top of its row.
        ExpectColumns(64, y + 2, PictureNote, 112, all);  // current-track head of track 0
        std::vector<int> tail(16);
        for (int i = 0; i < 16; ++i) tail[static_cast<std::size_t>(i)] = 32 + i;
        // A length of 3 at 16 px a step is one head and two tails, the tails at 80 and 96. Both
        // come from columns 32 to 47.
        ExpectColumns(80, y + 3, PictureNote, 0, tail);
        ExpectColumns(96, y + 3, PictureNote, 0, tail);
    }

    void headsAtWidthFourFollowTheLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<std::vector<int>>("columns");
        // A head may be as wide as its note, up to 16 px, and keeps its last two columns while the
        // middle is cut. Length 1 gives 4 px: columns 0, 1, 14, 15. Length 3 gives 12 px: 0 to 9,
        // then 14 and 15. Length 5 would give 20 px and stops at the full 16. Not enlarged, the
        // head stays one step wide.
        QTest::newRow("length 1") << 1 << true << std::vector<int>{0, 1, 14, 15};
        QTest::newRow("length 3") << 3 << true
                                  << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15};
        QTest::newRow("length 5") << 5 << true
                                  << std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        QTest::newRow("not enlarged") << 5 << false << std::vector<int>{0, 1, 14, 15};
    }
    void headsAtWidthFourFollowTheLength() {
        QFETCH(int, length);
        QFETCH(bool, enlarge);
        QFETCH(std::vector<int>, columns);
        view.noteWidth = 4;
        flags.noteEnlarge = enlarge;
        AddNote(0, 0, 60, length);
        Draw();
        ExpectColumns(64, (95 - 60 - 33) * 12 + 2, PictureNote, 112, columns);
    }

    void tailsAreStretched_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<std::vector<int>>("columns");
        // The last two of the 16 tail columns are kept and the middle is cut: width 10 takes 32 to
        // 39, then 46 and 47.
        QTest::newRow("4") << 4 << std::vector<int>{32, 33, 46, 47};
        QTest::newRow("10") << 10 << std::vector<int>{32, 33, 34, 35, 36, 37, 38, 39, 46, 47};
    }
    void tailsAreStretched() {
        QFETCH(int, width);
        QFETCH(std::vector<int>, columns);
        view.noteWidth = width;
        // Enlarged, the head of this note of 4 steps would be 16 px wide at width 4 and cover step
        // 2, which starts only 8 px in.
        flags.noteEnlarge = false;
        AddNote(2, 0, 60, 4);
        song->currentTrack = 2;
        Draw();
        // Track 2's tail row is 4 x 2 = 8; the tail of step 2 starts at 64 + 2W.
        ExpectColumns(64 + 2 * width, (95 - 60 - 33) * 12 + 3, PictureNote, 8, columns);
    }

    void otherTracksSlideApart() {
        // Identical notes on tracks 1 and 7 (numbers 0 and 6) while track 4 is current.
        song->currentTrack = 3;
        AddNote(0, 0, 60, 1);
        AddNote(6, 0, 60, 1);
        AddNote(3, 4, 60, 1);
        Draw();
        const int y = (95 - 60 - 33) * 12;
        // The expected heads lie two to a row in the picture: column 16 * (track % 2), row 8 *
        // (track / 2) below 48, or below 112 for the current track. So track 6 is at column 0, row
        // 72, and track 3, when current, at column 16, row 120; one pixel into it gives column 17.
        QCOMPARE(At(64, y + 2 + 2), (Source{PictureNote, 0, 48}));      // track 0: 2 px down
        QCOMPARE(At(64, y + 2 - 2), (Source{PictureNote, 0, 48 + 24}));  // track 6: 2 px up
        QCOMPARE(At(64 + 4 * 16 + 1, y + 2), (Source{PictureNote, 17, 112 + 8}));  // current: none
        flags.slideOverlap = false;
        Draw();
        // Without the slide both heads take the same pixels, so the drawing order decides which
        // one shows.
        QCOMPARE(At(64, y + 2), (Source{PictureNote, 0, 48}));  // track 0 drawn last, on top
    }

    void otherGroupIsDimmedOrHidden() {
        song->currentTrack = 8;
        AddNote(0, 0, 60, 1);  // C: a white-key row
        AddNote(1, 2, 61, 1);  // C#: a black-key row
        Draw();
        const int y = (95 - 60 - 33) * 12;
        // Dimmed heads have one piece for white-key rows, at row 88, and one for black-key rows,
        // at 104. They slide 2 px down here as well, hence the second + 2.
        QCOMPARE(At(64, y + 2 + 2), (Source{PictureNote, 32, 88}));
        QCOMPARE(At(64 + 32, y - 12 + 2 + 2), (Source{PictureNote, 32, 104}));
        flags.drawDouble = false;
        Draw();
        QCOMPARE(At(64, y + 4).slot, int(PictureMusic));  // only the grid
    }

    void eventMarksOnlyForTheCurrentTrack() {
        AddNote(0, 1, 60, 1, 200, 6);
        AddNote(0, 3, song::NoValue, 1, 100, song::NoValue);  // a volume-only event
        AddNote(1, 5, 60, 1, 200, 6);
        Draw();
        const int h = view.clientHeight;
        // Step 1 is at x 80. In the upper lane pan 6 stands 30 px above the line h - 97; in the
        // lower one the height above h - 22 is a quarter of the volume, so 200 gives 50 and 100
        // gives 25.
        QCOMPARE(At(80, h - 97 - 30), (Source{PictureNote, 16, 16}));
        QCOMPARE(At(80, h - 22 - 50), (Source{PictureNote, 16, 16}));
        QCOMPARE(At(112, h - 22 - 25), (Source{PictureNote, 16, 16}));
        // The event on track 1 at step 5 has the same pan, but track 0 is current, so no mark may
        // appear.
        QVERIFY(At(144, h - 97 - 30).slot != PictureNote);
    }

    void longNoteReachesIntoTheView() {
        // The note covers steps 0 to 39 while the view starts at 32, so only its tail is visible.
        // A draw that took just the events starting inside the view would miss it.
        AddNote(0, 0, 60, 40);
        AddNote(0, 60, song::NoValue, 1, 100, song::NoValue);
        view.scrollX = 32;
        Draw();
        QCOMPARE(At(64, (95 - 60 - 33) * 12 + 3), (Source{PictureNote, 32, 0}));
    }

    void allTracksSelectionMarksEveryFourthStep() {
        selection = {0, 2, 9, true};
        Draw();
        const int y = view.clientHeight - 13;
        QCOMPARE(At(64 + 2 * 16, y), (Source{PictureNote, 0, 176}));   // start
        QCOMPARE(At(64 + 3 * 16, y), (Source{PictureNote, 16, 176}));  // middle
        // Inside the selection, steps divisible by 4 get the marker piece, here 4 and 8. The first
        // and last step keep their own pieces.
        QCOMPARE(At(64 + 4 * 16, y), (Source{PictureNote, 32, 160}));  // marker
        QCOMPARE(At(64 + 8 * 16, y), (Source{PictureNote, 32, 160}));
        QCOMPARE(At(64 + 9 * 16, y), (Source{PictureNote, 32, 176}));  // end
        selection = {5, 3, 3, false};  // one step on another track
        Draw();
        // A selection of one step is start and end at once and has a piece of its own.
        QCOMPARE(At(64 + 3 * 16, y), (Source{PictureNote, 32, 144}));
        selection = {5, 3, 5, false};
        Draw();
        QCOMPARE(At(64 + 4 * 16, y), (Source{PictureNote, 16, 192}));
    }

    void measureNumbersAndRepeatMarks() {
        view.scrollX = 7 * 16;
        view.clientHeight = 600;
        song->repeatStart = 8 * 16;
        Draw();
        // Measure 7 is written with three digits as 007. Digits are 8 px wide in the picture, so 7
        // comes from column 56, and the number starts one pixel right of the measure's first
        // column.
        QCOMPARE(At(65, 0), (Source{PictureNumber, 0, 0}));
        QCOMPARE(At(73, 0), (Source{PictureNumber, 0, 0}));
        QCOMPARE(At(81, 0), (Source{PictureNumber, 56, 0}));
        QCOMPARE(At(81, 600 - 172), (Source{PictureNumber, 56, 0}));  // second row when tall
        // The repeat starts at measure 8, one measure of 16 steps or 256 px right of the view's
        // first step.
        QCOMPARE(At(64 + 256, 600 - 184), (Source{PictureNote, 0, 32}));
        view.scrollX = 1234 * 16;
        view.maxScrollX = 1 << 20;
        view.clientHeight = 500;
        song->repeatStart = 0;
        Draw();
        // From 1000 on the number takes a fourth digit: 1234 comes from columns 8, 16, 24 and 32.
        QCOMPARE(At(65, 0), (Source{PictureNumber, 8, 0}));
        QCOMPARE(At(73, 0), (Source{PictureNumber, 16, 0}));
        QCOMPARE(At(81, 0), (Source{PictureNumber, 24, 0}));
        QCOMPARE(At(89, 0), (Source{PictureNumber, 32, 0}));
        QVERIFY(At(64 + 256, 500 - 184).slot != PictureNote);
    }

    void gridAndLaneTilesFollowTheBeat() {
        // At width 4 the plain step tile starts one column further in the picture.
        view.noteWidth = 4;
        view.scrollX = 5;
        Draw();
        const int h = view.clientHeight;
        const int row = (20 + 9 * 12) % 144;  // scrollY 33 starts the grid 9 rows into an octave
        QCOMPARE(At(64, 20), (Source{PictureMusic, 97, row}));            // step 5
        QCOMPARE(At(64 + 3 * 4 + 1, 20), (Source{PictureMusic, 81, row}));  // step 8 starts a beat
        QCOMPARE(At(64 + 11 * 4, 20), (Source{PictureMusic, 64, row}));   // step 16 starts a measure
        // Row 0 of the lane picture lies at h - 160, so h - 100 shows its row 60.
        QCOMPARE(At(64, h - 100), (Source{PicturePan, 97, 60}));
        QCOMPARE(At(64 + 11 * 4, h - 100), (Source{PicturePan, 64, 60}));
        view.noteWidth = 16;
        view.scrollX = 0;
        Draw();
        QCOMPARE(At(64 + 16 + 3, 20), (Source{PictureMusic, 99, row}));
    }

    // Every grid and lane column right of the keyboard comes from the tile of its step (measure,
    // beat or plain step), whatever the grid's size; a measure too wide for the strips leaves
    // them a few thousand pixels wide.
    void gridColumnsFollowTheirStep_data() {
        QTest::addColumn<int>("beats");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("scrollX");
        QTest::newRow("4 x 4") << 4 << 4 << 16 << 5;
        QTest::newRow("16 x 16 at width 6") << 16 << 16 << 6 << 250;
        QTest::newRow("16 x 16 at width 16") << 16 << 16 << 16 << 500;
        QTest::newRow("3 x 255") << 3 << 255 << 16 << 1000;
        // A measure has 255 * 255 = 65025 steps. From 64760 the view holds 284 steps at width 4,
        // so it shows the beat line at 64770 and the measure line at 65025.
        QTest::newRow("255 x 255, a beat and a measure line") << 255 << 255 << 4 << 64760;
        QTest::newRow("255 x 255, just before measure 1") << 255 << 255 << 16 << 65023;
        QTest::newRow("255 x 255 at the start") << 255 << 255 << 4 << 0;
        QTest::newRow("255 x 255, far on") << 255 << 255 << 8 << 255 * 255 * 900 + 17;
    }
    void gridColumnsFollowTheirStep() {
        QFETCH(int, beats);
        QFETCH(int, steps);
        QFETCH(int, width);
        QFETCH(int, scrollX);
        song->beatsPerMeasure = static_cast<std::uint8_t>(beats);
        song->stepsPerBeat = static_cast<std::uint8_t>(steps);
        view.noteWidth = width;
        view.scrollX = scrollX;
        view.clientWidth = 1200;
        Draw();
        QVERIFY(!renderer.GridStrip().isNull());
        // One whole measure of 65025 steps at 16 px would need a strip 1040400 px wide, so the
        // width has to stay bounded whatever the song's measure is.
        QVERIFY(renderer.GridStrip().width() <= 2 * 4096 + view.clientWidth);
        editor::RenderInputs in;
        in.song = song.get();
        in.view = &view;
        in.recency = &recency;
        // Redraws the bottom row alone with no selection set, so the line at h - 8 below is
        // checked as this call leaves it.
        renderer.RedrawSelectionRow(pictures, in);

        const int h = view.clientHeight;
        const int row = (20 + 9 * 12) % 144;
        for (int x = 64; x < view.clientWidth; ++x) {
            const int step = (x - 64) / width + scrollX;
            // A measure line wins over a beat line, and plain steps start one column further in
            // below width 8. At width 4 and scrollX 64760, x 104 is step 64770 = 254 * 255: no
            // multiple of 65025 but one of 255, so its tile starts at column 80.
            const int tile = step % (beats * steps) == 0 ? 64 : step % steps == 0 ? 80 : width >= 8 ? 96 : 97;
            const int column = tile + (x - 64) % width;
            QCOMPARE(At(x, 20), (Source{PictureMusic, column, row}));
            QCOMPARE(At(x, h - 100), (Source{PicturePan, column, 60}));
            QCOMPARE(At(x, h - 8), (Source{PicturePan, column, 152}));
        }
    }

    void heldKeysLightTheirRowAndTheirPitchClass() {
        std::array<std::uint8_t, 256> held{};
        held[60] = 1;  // a C, its row at y 24
        // Draw passes no held keys, so this test builds the strips and the inputs itself.
        renderer.RebuildStrips(pictures, 4, 4, 16, view.clientWidth);
        editor::RenderInputs in;
        in.song = song.get();
        in.view = &view;
        in.recency = &recency;
        in.heldKeys = &held;
        renderer.RedrawView(pictures, in);
        // C is the lowest of the 12 rows of an octave, so its row starts at 11 * 12 = 132 in the
        // picture.
        QCOMPARE(At(70, 24), (Source{PictureMusic, 112 + 70, 132}));  // glow
        QCOMPARE(At(10, 24 + 5), (Source{PictureMusic, 112 + 10, 132 + 5}));  // first highlight
        // The same pitch class in another octave takes the second highlight, 96 columns further
        // right than the first.
        QCOMPARE(At(10, 24 + 144), (Source{PictureMusic, 208 + 10, 132}));    // the C an octave lower
        QCOMPARE(At(10, 24 + 12), (Source{PictureMusic, 10, 0}));             // B below: the keyboard
    }

    void laneAndOctaveLabels() {
        Draw();
        const int h = view.clientHeight;
        QCOMPARE(At(10, h - 150), (Source{PicturePan, 10, 10}));
        QCOMPARE(At(10, h - 10), (Source{PicturePan, 10, 150}));
        // Octave digits lie 8 px apart in the picture's second row of digits, so digit 5 starts at
        // column 40 and its second column is 41.
        QCOMPARE(At(56, 24), (Source{PictureNumber, 41, 12}));  // octave 5 beside its C
        flags.alwaysCurrent = true;
        Draw();
        QCOMPARE(At(10, h - 10), (Source{PictureNote, 10, 214}));
        editor::RenderInputs in;
        in.song = song.get();
        in.view = &view;
        in.recency = &recency;
        in.panLabelLit = true;
        in.volumeLabelLit = true;
        renderer.RedrawView(pictures, in);
        // The two lit labels come from one column of the note picture: going 70 lines down the
        // view, from h - 150 to h - 80, goes 70 rows down the picture, from 234 to 304.
        QCOMPARE(At(10, h - 150), (Source{PictureNote, 10, 234}));
        QCOMPARE(At(10, h - 80), (Source{PictureNote, 10, 304}));
    }

    void selectionRowAloneIsRedrawn() {
        selection = {0, 2, 6, false};
        Draw();
        const int h = view.clientHeight;
        selection = {0, 2, 3, false};
        editor::RenderInputs in;
        in.song = song.get();
        in.view = &view;
        in.recency = &recency;
        in.selection = selection;
        renderer.RedrawSelectionRow(pictures, in);
        QCOMPARE(At(64 + 2 * 16, h - 13), (Source{PictureNote, 0, 176}));
        QCOMPARE(At(64 + 3 * 16, h - 13), (Source{PictureNote, 32, 176}));
        // Step 5 was inside the old selection and shows the plain lane again, so the row has to be
        // cleared before the new marks are drawn.
        QCOMPARE(At(64 + 5 * 16, h - 13), (Source{PicturePan, 96, 147}));
        QCOMPARE(At(10, h - 10), (Source{PicturePan, 10, 150}));  // the Select label stays
    }

    void stepsFarFromTheViewStayOutOfIt() {
        // 2^28 + 1 steps x 16 px wraps a 32-bit x round to step 1 of the view.
        const int far = (1 << 28) + 1;
        AddNote(0, far, 60, 1);
        song->repeatStart = 0;
        song->repeatEnd = far;
        view.maxScrollX = 1 << 30;
        Draw();
        const int y = (95 - 60 - 33) * 12;
        QCOMPARE(At(80, y + 2).slot, int(PictureMusic));
        // The repeat's end wraps to the same column as the note, so its mark must stay out too,
        // while the start at step 0 is still drawn.
        QCOMPARE(At(80, view.clientHeight - 172).slot, int(PictureMusic));
        QCOMPARE(At(64, view.clientHeight - 172), (Source{PictureNote, 0, 32}));
        // And far to the left: a note a whole 32-bit range back is not drawn either.
        song = std::make_unique<song::Song>();
        // Here 1 - 2^28 steps times 16 px is 16 - 2^32, which also wraps round to 16, so the same
        // pixel at x 80 tells whether the note was drawn.
        AddNote(0, 1 - (1 << 28), 60, 1);
        AddNote(0, 3, song::NoValue, 1, 100, song::NoValue);
        view.scrollX = 0;
        Draw();
        QCOMPARE(At(80, y + 2).slot, int(PictureMusic));
    }

    void rowsAboveTheTopKeyAreBlack() {
        Draw();  // the grid everywhere first
        view.scrollY = -5;  // a VPOS taken as stored: key 95's row starts at y 60
        Draw();
        // The first draw left the grid at this spot, so black proves that the area is painted over
        // and not just untouched.
        QCOMPARE(renderer.BackBuffer().pixel(100, 10), qRgb(0, 0, 0));
        QCOMPARE(renderer.BackBuffer().pixel(100, 59), qRgb(0, 0, 0));
        QCOMPARE(At(100, 60).slot, int(PictureMusic));
        view.scrollY = 33;
        view.scrollX = -2;  // SetScrollX has no lower bound: the grid starts at x 96
        Draw();
        QCOMPARE(renderer.BackBuffer().pixel(70, 100), qRgb(0, 0, 0));
        QCOMPARE(At(96, 100), (Source{PictureMusic, 64, (100 + 108) % 144}));
    }

    void missingPicturesDrawWithoutFault() {
        for (int s = 0; s < ViewPictureCount; ++s) pictures.Store(s, QImage());
        pictures.Store(PictureNote, QImage(4, 4, QImage::Format_Mono));
        // A picture that is missing or has the wrong size or format still leaves its slot with the
        // expected size, so source positions stay inside it.
        QCOMPARE(pictures[PictureNote].size(), ViewPictureSize(PictureNote));
        AddNote(0, 0, 60, 200, 254, 12);
        // A view much larger than in the other tests makes the drawing cover far more area than
        // before, with a long note at high volume and pan on top.
        view.clientWidth = 4000;
        view.clientHeight = 3000;
        Draw();
        QCOMPARE(renderer.BackBuffer().pixel(100, 100), qRgb(0, 0, 0));
        // A measure without beats has no length to lay tiles out by, so the call answers false.
        QVERIFY(!renderer.RebuildStrips(pictures, 0, 4, 16, 560));
    }
};

// Provides the program's main. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(RendererTest)
#include "renderer_test.moc"
