// SPDX-License-Identifier: GPL-3.0-or-later
// The edit toolbar window: its buttons, status and hint lines and indicators.
#include "ui/edit_toolbar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "editor/workspace.h"
#include "song/host.h"
#include "song/preferences.h"

namespace tav::ui {
namespace {

// Lays out the toolbar at fixed pixel positions and turns its clicks into edits. Each button
// carries a control number and hands it to Command, which lets ToolbarActions do the work and then
// refreshes the indicators and the focus. Text travels the other way: labels_ finds the status,
// hint or indicator label by its control number, so it can be written without knowing the widget.
// The workspace is shared state: it supplies the playing state, the preferences and the status
// text, and is told when the toolbar hides.
constexpr const char* PlusTexts[6] = {"+1", "+2", "+3", "+4", "+8", "+16"};

// Pixel sizes from which the constructor adds up the rows and the window size; changing one moves
// everything after it.
constexpr int Margin = 4;
constexpr int ButtonWidth = 32;
constexpr int ButtonHeight = 20;
constexpr int CaptionHeight = 14;

}  // namespace

EditToolbar::EditToolbar(editor::Workspace& workspace, song::Host& host, EditorServices& services, QWidget* owner)
    : FramelessToolWindow(services, owner), ws_(workspace), actions_(workspace, host) {
    setObjectName(QStringLiteral("COPYBD"));
    auto addButton = [this](int control, const QString& text, int x, int y, int w) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::number(control));
        // A click must not pull the keyboard focus onto the button.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, y, w, ButtonHeight);
        // The number is captured by value because the lambda outlives this call; a reference to
        // the parameter would dangle by the first click.
        connect(button, &QPushButton::clicked, this, [this, control] { Command(control); });
    };
    auto addCaption = [this](const QString& text, int x, int w) {
        (new QLabel(text, this))->setGeometry(x, Margin, w, CaptionHeight);
    };
    auto addLabel = [this](int control, const QString& text, int x, int y, int w, Qt::Alignment align) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QString::number(control));
        label->setAlignment(align | Qt::AlignVCenter);
        label->setGeometry(x, y, w, CaptionHeight + 2);
        // The map only refers to the label, which the toolbar owns as its parent. Captions are not
        // entered, so their text stays fixed.
        labels_[control] = label;
    };

    const int top = Margin + CaptionHeight;
    // x runs from left to right through the groups: 4 for the first, then 204, 404 and 540, each
    // step being the group's buttons plus a gap of 8.
    int x = Margin;
    addCaption(QStringLiteral("Current Track"), x, 6 * ButtonWidth);
    for (int i = 0; i < 6; ++i) addButton(editor::CurrentPlusButton(i), QString::fromLatin1(PlusTexts[i]), x + i * ButtonWidth, top, ButtonWidth);
    x += 6 * ButtonWidth + 8;
    addCaption(QStringLiteral("All Tracks"), x, 6 * ButtonWidth);
    // The control numbers are counted up from the first, so the six must be consecutive and in the
    // order of PlusTexts. The duplicate buttons below rely on the same for their four.
    for (int i = 0; i < 6; ++i)
        addButton(song::ToolbarAllPlus1 + i, QString::fromLatin1(PlusTexts[i]), x + i * ButtonWidth, top, ButtonWidth);
    x += 6 * ButtonWidth + 8;
    addCaption(QStringLiteral("Duplicate"), x, 4 * ButtonWidth);
    for (int i = 0; i < 4; ++i)
        addButton(song::ToolbarDuplicate1 + i, QStringLiteral("x%1").arg(i + 1), x + i * ButtonWidth, top, ButtonWidth);
    x += 4 * ButtonWidth + 8;
    // The indicators sit in the caption row above the three range buttons.
    const int indicatorWidth = 48;
    // Three labels of 48 take 144 pixels and so fit above the range buttons, which take 46 + 46 +
    // 56 = 148.
    addLabel(song::ToolbarIndicatorCurrent, QString(), x, Margin - 2, indicatorWidth, Qt::AlignHCenter);
    addLabel(song::ToolbarIndicatorGrid, QString(), x + indicatorWidth, Margin - 2, indicatorWidth, Qt::AlignHCenter);
    addLabel(song::ToolbarIndicatorDrag, QString(), x + 2 * indicatorWidth, Margin - 2, indicatorWidth, Qt::AlignHCenter);
    addButton(song::ToolbarInsert, QStringLiteral("Insert"), x, top, 46);
    addButton(song::ToolbarClear, QStringLiteral("Clear"), x + 46, top, 46);
    addButton(song::ToolbarRemove, QStringLiteral("Remove"), x + 92, top, 56);
    x += 148 + 6;
    addButton(song::ToolbarHide, QString(), x, Margin, 10);
    // With the present sizes x is 694 here, which makes the window 708 wide.
    const int width = x + 10 + Margin;

    // The status and hint lines each get a row of the full width: their texts are whole
    // sentences (the longest status runs to some ninety characters).
    const int statusTop = top + ButtonHeight + 3;
    const int hintTop = statusTop + CaptionHeight + 2;
    addLabel(song::ToolbarStatus, QStringLiteral("Tavrelo 3"), Margin, statusTop, width - 2 * Margin, Qt::AlignLeft);
    addLabel(song::ToolbarHint, QString(), Margin, hintTop, width - 2 * Margin, Qt::AlignLeft);
    // The rows add up to a height of 77: the hint line starts at 57, is 16 high and has a margin
    // of 4 below it.
    setFixedSize(width, hintTop + CaptionHeight + 2 + Margin);

    // The status line reads "Tavrelo 3" until the first edit sets a status text.
    if (!ws_.status.text.empty()) SetControlText(song::ToolbarStatus, QString::fromStdString(ws_.status.text));
    ShowIndicators();
}

bool EditToolbar::Command(int control) {
    // A measure button is recognised by a nonzero measure count, a duplicate button by its place
    // in the range of four. Labels such as the status line match nothing and are turned away
    // before anything changes.
    const bool button = control == song::ToolbarHide || editor::MeasureButtonFor(control).measures ||
                        (control >= song::ToolbarDuplicate1 && control < song::ToolbarDuplicate1 + 4) ||
                        control == song::ToolbarClear || control == song::ToolbarInsert || control == song::ToolbarRemove;
    if (!button) return false;
    // The hide button falls under this test too: during playback its click only refreshes the
    // indicators and returns the focus.
    if (!ws_.Playing()) {
        if (control == song::ToolbarHide) {
            HideToolbar();
            return true;
        }
        actions_.Press(control);
    }
    ShowIndicators();
    FocusMain();
    return true;
}

// The hide button and closeEvent both come through here, so the window and its flag change
// together.
void EditToolbar::HideToolbar() {
    hide();
    ws_.toolbarVisible = false;
}

// A control without a label is ignored, and ControlText answers an empty string for it.
void EditToolbar::SetControlText(editor::ToolbarControl control, const QString& text) {
    if (const auto it = labels_.find(control); it != labels_.end()) it->second->setText(text);
}

QString EditToolbar::ControlText(editor::ToolbarControl control) const {
    const auto it = labels_.find(control);
    return it == labels_.end() ? QString() : it->second->text();
}

// Any nonzero flag counts as on. An indicator that is off keeps its label and place and just loses
// its text.
void EditToolbar::ShowIndicators(int alwaysCurrent, int gridMode, int dragMode) {
    SetControlText(song::ToolbarIndicatorCurrent, alwaysCurrent ? QStringLiteral("Current") : QString());
    SetControlText(song::ToolbarIndicatorGrid, gridMode ? QStringLiteral("Grid") : QString());
    SetControlText(song::ToolbarIndicatorDrag, dragMode ? QStringLiteral("Drag") : QString());
}

// Reads the preferences at the moment of the call, so it has to be called again after one of them
// changes.
void EditToolbar::ShowIndicators() {
    const song::Preferences& p = ws_.preferences;
    ShowIndicators(p.alwaysCurrent, p.gridMode, p.dragMode);
}

// A right click anywhere on the toolbar's background drops the selection.
void EditToolbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        actions_.DropSelection();
        event->accept();
        return;
    }
    FramelessToolWindow::mousePressEvent(event);
}

void EditToolbar::closeEvent(QCloseEvent* event) {
    // Refusing the event keeps Qt from closing the window; it is only hidden and can be shown
    // again with its state intact.
    event->ignore();
    HideToolbar();
}

}  // namespace tav::ui
