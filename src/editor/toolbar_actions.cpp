// SPDX-License-Identifier: GPL-3.0-or-later
// The edit toolbar's measure selection, duplicate, clear, insert and remove, with their status texts.
#include "editor/toolbar_actions.h"

#include "editor/command.h"

#include "edit/range_ops.h"
#include "edit/selection.h"
#include "editor/track_selection.h"
#include "editor/workspace.h"
#include "song/host.h"
#include "song/text_table.h"
#include "song/undo_history.h"

namespace tav::editor {
namespace {

// The N of the "+N" buttons at places 0..5.
constexpr int MeasureCounts[6] = {1, 2, 3, 4, 8, 16};

// The editing keys and the buttons they press; the numeric pad's are computed.
struct KeyButton {
    int command;
    int control;
};
// The CommandSelectMeasures entries lead to the duplicate buttons, not to the "+N" buttons that
// select measures. A command must appear here only once to matter, since ToolbarButtonForCommand
// takes the first match.
constexpr KeyButton KeyButtons[] = {
    {CommandSelectMeasures1, ToolbarDuplicate1},     {CommandSelectMeasures2, ToolbarDuplicate1 + 1},
    {CommandSelectMeasures3, ToolbarDuplicate1 + 2}, {CommandSelectMeasures4, ToolbarDuplicate1 + 3},
    {CommandClearMeasures, ToolbarClear},            {CommandInsertMeasures, ToolbarInsert},
    {CommandRemoveMeasures, ToolbarRemove},
};

std::string Number(int n) { return std::to_string(n); }

}  // namespace

MeasureButton MeasureButtonFor(int control) {
    for (int i = 0; i < 6; ++i) {
        // The two groups are numbered differently: place 0 of the current-track group has a
        // control number of its own and places 1 to 5 run on from ToolbarCurrentPlus2, while the
        // all-tracks group is one unbroken run. Place 4, for example, is ToolbarCurrentPlus2 + 3
        // and gives 8 measures.
        if (control == CurrentPlusButton(i)) return {MeasureCounts[i], false};
        if (control == ToolbarAllPlus1 + i) return {MeasureCounts[i], true};
    }
    return {};
}

int ToolbarButtonForCommand(int command) {
    // Num1..Num6 press "+1".."+16" of the current track, with Ctrl those of all tracks.
    for (int i = 0; i < 6; ++i) {
        // Here i is a button's place, not its measure count, so Num5 (place 4) presses "+8".
        if (command == DuplicateKeyCommand(CommandFirstDuplicateCurrent, i)) return CurrentPlusButton(i);
        if (command == DuplicateKeyCommand(CommandFirstDuplicateAll, i)) return ToolbarAllPlus1 + i;
    }
    for (const KeyButton& k : KeyButtons)
        if (k.command == command) return k.control;
    return 0;
}

std::string FillText(std::string_view format, std::initializer_list<std::string_view> args,
                     std::size_t limit) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' before any other character, or at the very end, is copied as it stands. There is
        // no escape: "%%d" yields one '%' followed by the next argument.
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'c' || format[i + 1] == 'd')) {
            if (next != args.end()) out += *next++;
            ++i;
        } else {
            out += format[i];
        }
    }
    // The cut comes after filling, so a long argument can push the end of the format out of the
    // result.
    if (out.size() > limit) out.resize(limit);
    return out;
}

bool ToolbarActions::Press(int control) {
    // A measure count of 0 doubles as "not a measure button" and lets the control fall through to
    // the checks below.
    if (const MeasureButton b = MeasureButtonFor(control); b.measures) {
        SelectMeasures(b.measures, b.allTracks);
        return true;
    }
    if (control >= ToolbarDuplicate1 && control < ToolbarDuplicate1 + 4) {
        Duplicate(control - ToolbarDuplicate1 + 1);
        return true;
    }
    switch (control) {
    case ToolbarClear: Clear(); return true;
    case ToolbarInsert: Insert(); return true;
    case ToolbarRemove: Remove(); return true;
    default: return false;
    }
}

// The division rounds down to the measure that contains the left edge. With 16 steps per measure,
// a scrollX of 40 gives measure 2, which starts at step 32.
int ToolbarActions::LeftMeasure() const { return ws_.view.scrollX / edit::StepsPerMeasure(*ws_.song); }

void ToolbarActions::SelectMeasures(int n, bool allTracks) {
    const song::Song& s = *ws_.song;
    const int m = edit::StepsPerMeasure(s);
    lastExtension_ = n;
    const int a = LeftMeasure();
    const int b = a + n;
    edit::Selection& sel = ws_.selection;
    sel.from = a * m;
    // The selection's end is inclusive, hence the -1, while the status text shows b itself. With
    // 16 steps per measure, a = 2 and n = 4 select steps 32 to 95 and the text gets 2 and 6.
    sel.to = b * m - 1;
    sel.track = s.currentTrack;
    sel.allTracks = allTracks ? 1 : 0;
    const std::string text =
        allTracks ? FillText(song::StringText(75), {Number(a), Number(b)})
                  : FillText(song::StringText(74), {TrackName(s.currentTrack), Number(a), Number(b)});
    edit::SetStatusText(ws_.status, host_, text);
    host_.RedrawView();
}

void ToolbarActions::ShowWithSuffix(std::string_view suffix) {
    // Only the control receives the joined text. Because status.text is left alone, a later suffix
    // replaces this one instead of piling up behind it.
    host_.SetControlText(ToolbarStatus, ws_.status.text + std::string(suffix));
}

bool ToolbarActions::RequireSelection() {
    if (ws_.selection.Exists()) return true;
    edit::SetStatusText(ws_.status, host_, song::StringText(67));
    return false;
}

void ToolbarActions::Duplicate(int n) {
    // The snapshot must be taken before DuplicateSelection changes the song.
    song::RecordUndo(*ws_.history, *ws_.song, ws_.document, host_);
    if (!RequireSelection()) return;
    const bool alwaysCurrent = ws_.preferences.alwaysCurrent != 0;
    edit::DuplicateSelection(*ws_.song, ws_.selection, ws_.view.scrollX, n, alwaysCurrent);
    host_.RedrawView();
    const int a = LeftMeasure();
    // FillText fills by position, so the arguments must keep the order of each text's fields; the
    // track name comes last here but first in SelectMeasures. The range shown runs from the
    // left-edge measure over the N of the last "+N" press: "x2" at measure 8 after "+4" passes 2,
    // 8 and 12.
    const std::string suffix =
        ws_.selection.allTracks
            ? FillText(song::StringText(72), {Number(n), Number(a), Number(a + lastExtension_)})
            : FillText(song::StringText(73), {Number(n), Number(a), Number(a + lastExtension_),
                                              TrackName(ws_.song->currentTrack)});
    ShowWithSuffix(suffix);
}

void ToolbarActions::Clear() {
    song::RecordUndo(*ws_.history, *ws_.song, ws_.document, host_);
    if (!RequireSelection()) return;
    edit::ClearSelection(*ws_.song, ws_.selection, ws_.preferences.alwaysCurrent != 0);
    host_.RedrawView();
    ShowWithSuffix(FillText(song::StringText(68), {}));
}

void ToolbarActions::Insert() {
    song::RecordUndo(*ws_.history, *ws_.song, ws_.document, host_);
    // Unlike Duplicate and Clear, a missing selection does not end the action: the text changes
    // and InsertSpace still runs, with the view's left edge passed to it.
    if (!ws_.selection.Exists()) edit::SetStatusText(ws_.status, host_, song::StringText(69));
    edit::InsertSpace(*ws_.song, ws_.selection, ws_.view.scrollX, ws_.preferences.alwaysCurrent != 0);
    host_.RedrawView();
    ShowWithSuffix(FillText(song::StringText(71), {}));
}

void ToolbarActions::Remove() {
    song::RecordUndo(*ws_.history, *ws_.song, ws_.document, host_);
    // As in Insert, the removal goes ahead without a selection, and the suffix below is then added
    // to this text.
    if (!ws_.selection.Exists()) edit::SetStatusText(ws_.status, host_, song::StringText(69));
    edit::RemoveSpace(*ws_.song, ws_.selection, ws_.view.scrollX, ws_.preferences.alwaysCurrent != 0);
    host_.RedrawView();
    ShowWithSuffix(FillText(song::StringText(70), {}));
}

void ToolbarActions::DropSelection() { edit::Deselect(ws_.selection, ws_.status, host_); }

void ToolbarActions::ShowIndicators() {
    const song::Preferences& p = ws_.preferences;
    host_.ShowIndicators(p.alwaysCurrent, p.gridMode, p.dragMode);
}

}  // namespace tav::editor
