// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout, menu bar from its table, scrolling, picture updates, title.
#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "editor/document_commands.h"
#include "editor/menu_hint.h"
#include "editor/menu_table.h"
#include "song/document.h"
#include "song/settings.h"
#include "song/song_file.h"
#include "song/text_table.h"
#include "sound/instrument_source.h"
#include "sound/midi_export.h"
#include "sound/sound_engine.h"
#include "ui/dialog_commands.h"
#include "ui/file_dialogs.h"
#include "ui/main_window_owner.h"
#include "ui/main_window_services.h"
#include "ui/piano_roll_input.h"
#include "ui/piano_roll_view.h"
#include "ui/screen_placement.h"
#include "ui/themes.h"
#include "ui/thumb_scroll_bar.h"
#include "ui/tool_windows.h"
#include "ui/wav_export_dialog.h"

namespace tav::ui {
namespace {

// Wider and taller than any screen; far below Qt's largest widget size.
constexpr int Far = 1 << 15;

// Lets a grey menu item be highlighted, so it reports its hint; clicking it still does nothing.
class MenuHintStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

MainWindow::MainWindow(editor::Workspace& workspace, MainWindowOwner& owner, QWidget* parent)
    : QMainWindow(parent), workspace_(workspace), owner_(owner), host_(*this) {
    setWindowTitle(QStringLiteral("Tavrelo 3"));
    setMinimumSize(MinimumWindowWidth, MinimumWindowHeight);
    services_ = std::make_unique<MainWindowServices>(*this);

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    view_ = new PianoRollView(*services_, central);
    hBar_ = new ThumbScrollBar(Qt::Horizontal, central);
    vBar_ = new ThumbScrollBar(Qt::Vertical, central);
    grid->addWidget(view_, 0, 0);
    grid->addWidget(vBar_, 0, 1);
    grid->addWidget(hBar_, 1, 0);
    setCentralWidget(central);
    view_->SetPicture(&renderer_);
    connect(hBar_, &QScrollBar::actionTriggered, this, &MainWindow::OnHorizontalAction);
    connect(vBar_, &QScrollBar::actionTriggered, this, &MainWindow::OnVerticalAction);

    BuildMenu();
    dialogs_ = std::make_unique<DialogContext>(workspace_, host_, *services_, this);

    documents_ = std::make_unique<editor::DocumentContext>(workspace_, workspace_.recent, host_, *this);
    instruments_ = std::make_unique<sound::BuiltinInstruments>();

    // Mouse and playing keyboard: the piano roll's own events and the keys of the whole window.
    input_ = std::make_unique<PianoRollInput>(workspace_, host_, *view_, *services_);
    view_->installEventFilter(input_.get());
    installEventFilter(input_.get());
    BuildCommands();

    const QString theme = QString::fromStdString(workspace_.currentThemePath);
    for (int slot = 0; slot < ViewPictureCount; ++slot)
        LoadViewBitmap(pictures_, ViewPictureName(slot), slot, theme);

    // Scroll bars: the whole song horizontally, the key rows vertically.
    editor::ViewState& v = workspace_.view;
    hBar_->setRange(0, v.maxScrollX);
    hBar_->setPageStep(4);
    vBar_->setRange(0, v.verticalRangeMax);
    vBar_->setPageStep(4);
    SyncThumbs();

    // Every preference shows its check mark from the start.
    for (const song::PreferenceInfo& info : song::PreferenceTable())
        if (QAction* a = MenuAction(info.command)) a->setChecked(workspace_.preferences.Get(info.preference) != 0);
    ApplyZoomState();
    UpdateTitle();
}

MainWindow::~MainWindow() {
    // Nothing written through the host may reach the tool windows once they are gone: the
    // pointer is cleared before they are deleted.
    tools_.reset();
}

EditorServices& MainWindow::services() { return *services_; }

std::string MainWindow::ChooseSongFile(editor::SongDialog kind, int titleText, const std::string& proposed) {
    return owner_.ChooseSongFile(kind, titleText, proposed);
}

void MainWindow::DocumentSafe() { owner_.DocumentSafe(); }

QAction* MainWindow::MenuAction(int command) const {
    const auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::BuildMenu() {
    // One style for every menu, made after the bar so that it outlives the menus.
    QMenuBar* bar = menuBar();
    auto* menuStyle = new MenuHintStyle;
    menuStyle->setParent(this);
    // A highlighted title of the bar: its own item's hint, or none for a menu title.
    connect(bar, &QMenuBar::hovered, this, [this](QAction* a) { ShowMenuHint(a->data().toInt()); });
    std::vector<QMenu*> stack;
    for (const editor::MenuEntry& e : editor::MainMenuTable()) {
        const QString text = QString::fromUtf8(e.text);
        switch (e.kind) {
        case editor::MenuEntryKind::Popup: {
            QMenu* menu = stack.empty() ? bar->addMenu(text) : stack.back()->addMenu(text);
            menu->setStyle(menuStyle);
            connect(menu, &QMenu::hovered, this, [this](QAction* a) { ShowMenuHint(a->data().toInt()); });
            // A closing menu hands the line back to the item still highlighted in its parent
            // menu, or clears it when it was the last one open.
            QMenu* parentMenu = stack.empty() ? nullptr : stack.back();
            connect(menu, &QMenu::aboutToHide, this, [this, parentMenu] {
                QAction* a = parentMenu && parentMenu->isVisible() ? parentMenu->activeAction() : nullptr;
                ShowMenuHint(a ? a->data().toInt() : 0);
            });
            stack.push_back(menu);
            break;
        }
        case editor::MenuEntryKind::PopupEnd:
            if (!stack.empty()) stack.pop_back();
            break;
        case editor::MenuEntryKind::Separator:
            if (!stack.empty()) stack.back()->addSeparator();
            break;
        case editor::MenuEntryKind::Item:
        case editor::MenuEntryKind::Heading: {
            QAction* a = stack.empty() ? bar->addAction(text) : stack.back()->addAction(text);
            a->setData(e.command);
            a->setEnabled(!e.grey);
            a->setCheckable(e.checkable);
            if (e.kind == editor::MenuEntryKind::Item) {
                const int command = e.command;
                connect(a, &QAction::triggered, this, [this, command] { Dispatch(command); });
            }
            actions_.try_emplace(e.command, a);
            break;
        }
        }
    }
}

void MainWindow::SyncThumbs() {
    const editor::ViewState& v = workspace_.view;
    hBar_->setMaximum(v.maxScrollX);
    hBar_->setValue(v.scrollX);
    vBar_->setMaximum(v.verticalRangeMax);
    vBar_->setValue(v.scrollY);
}

void MainWindow::OnResize(int w, int h) {
    // The picture and its strips follow the client size, which the screens bound: a window
    // larger than that (a broken settings file, a platform that grants any size) shows the
    // bounded picture at its top-left and black beyond it.
    const QSize limit = ViewBufferLimit();
    w = std::min(w, limit.width());
    h = std::min(h, limit.height());
    workspace_.view.clientWidth = w;
    workspace_.view.clientHeight = h;
    renderer_.EnsureBackBuffer(w, h);
    if (!RebuildStrips()) return;
    UpdateVerticalExtent(h);  // first: a tall window places the key rows
    RedrawView();
    InvalidateView();
}

// Scroll bar actions become the scroll codes; the bar then shows the position we chose.
void MainWindow::OnHorizontalAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: ScrollHorizontal(editor::ScrollLineBack); break;
    case QAbstractSlider::SliderSingleStepAdd: ScrollHorizontal(editor::ScrollLineForward); break;
    case QAbstractSlider::SliderPageStepSub: ScrollHorizontal(editor::ScrollPageBack); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollHorizontal(editor::ScrollPageForward); break;
    case QAbstractSlider::SliderMove: ScrollHorizontal(editor::ScrollThumbTrack, hBar_->sliderPosition()); break;
    default: return;
    }
    hBar_->setSliderPosition(workspace_.view.scrollX);
}

void MainWindow::OnVerticalAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: ScrollVertical(editor::ScrollLineBack); break;
    case QAbstractSlider::SliderSingleStepAdd: ScrollVertical(editor::ScrollLineForward); break;
    case QAbstractSlider::SliderPageStepSub: ScrollVertical(editor::ScrollPageBack); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollVertical(editor::ScrollPageForward); break;
    case QAbstractSlider::SliderMove: ScrollVertical(editor::ScrollThumbTrack, vBar_->sliderPosition()); break;
    default: return;
    }
    vBar_->setSliderPosition(workspace_.view.scrollY);
}

void MainWindow::ScrollHorizontal(int code, int thumb) {
    const song::Song& s = *workspace_.song;
    editor::ScrollHorizontal(workspace_.view, code, thumb, s.beatsPerMeasure * s.stepsPerBeat);
    ShowPositionInPlayer();
    // While stopped the play position follows the view.
    if (!workspace_.Playing()) host_.Sound().SeekPlayback(workspace_.view.scrollX);
    SyncThumbs();
    RedrawView();
    InvalidateView();
}

void MainWindow::ScrollVertical(int code, int thumb) {
    editor::ScrollVertical(workspace_.view, code, thumb);
    ShowPositionInPlayer();
    SyncThumbs();
    RedrawView();
    InvalidateView();
}

void MainWindow::ScrollByArrowKey(int direction) {
    editor::ScrollByArrowKey(workspace_.view, direction);
    ShowPositionInPlayer();
    SyncThumbs();
    RedrawView();
    InvalidateView();
}

void MainWindow::ScrollByWheel(int delta, bool modified) {
    editor::ScrollByWheel(workspace_.view, delta, modified);
    ShowPositionInPlayer();
    SyncThumbs();
    RedrawView();
    InvalidateView();
}

void MainWindow::SetScrollX(int p) {
    editor::SetScrollX(workspace_.view, p);
    SyncThumbs();
    RedrawView();
    InvalidateView();
}

void MainWindow::FollowPlayback(int p) {
    editor::SetScrollX(workspace_.view, p);
    // The thumb moves when it moves by a pixel: repainting a bar as wide as the screen at every
    // step would cost more than the piano roll's own picture. Stopping puts it in place.
    const editor::ViewState& v = workspace_.view;
    const int column = static_cast<int>(std::int64_t{v.scrollX} * hBar_->width() / std::max(v.maxScrollX, 1));
    if (column != followThumbColumn_) {
        followThumbColumn_ = column;
        SyncThumbs();
    }
    // The song is as last drawn: what is drawn moves along and only the new columns are painted.
    const ScrollRepaint r = renderer_.RedrawScrolled(pictures_, workspace_.MakeRenderInputs());
    if (r.whole)
        view_->update();
    else
        view_->ShowScrolled(r.shift, r.rects.data(), r.count);
}

void MainWindow::SetHorizontalExtent(int m) {
    editor::SetHorizontalExtent(workspace_.view, m);
    SyncThumbs();
}

void MainWindow::UpdateVerticalExtent(int h) {
    editor::UpdateVerticalExtent(workspace_.view, h);
    SyncThumbs();
}

void MainWindow::ShowPositionInPlayer() {
    const song::Song& s = *workspace_.song;
    const int steps = std::max(s.beatsPerMeasure * s.stepsPerBeat, 1);
    const int x = workspace_.view.scrollX;
    host_.SetControlText(PlayerMeasure, std::to_string(x / steps));
    host_.SetControlText(PlayerStep, std::to_string(x % steps));
}

void MainWindow::RedrawView() { renderer_.RedrawView(pictures_, workspace_.MakeRenderInputs()); }

bool MainWindow::RebuildStrips() {
    const song::Song& s = *workspace_.song;
    return renderer_.RebuildStrips(pictures_, s.beatsPerMeasure, s.stepsPerBeat,
                                   workspace_.view.noteWidth, workspace_.view.clientWidth);
}

void MainWindow::RedrawSelectionRow() {
    renderer_.RedrawSelectionRow(pictures_, workspace_.MakeRenderInputs());
}

void MainWindow::InvalidateView() {
    view_->update();
}

void MainWindow::ApplyTheme() {
    const QString theme = QString::fromStdString(workspace_.currentThemePath);
    for (int slot = 0; slot < ViewPictureCount; ++slot)
        LoadViewBitmap(pictures_, ViewPictureName(slot), slot, theme);
    RebuildStrips();
    RedrawView();
    InvalidateView();
    if (tools_) tools_->ReloadButtons();
}

void MainWindow::Zoom(bool in) {
    editor::ViewState& v = workspace_.view;
    v.noteWidth = in ? editor::ZoomedIn(v.noteWidth) : editor::ZoomedOut(v.noteWidth);
    RebuildStrips();
    RedrawView();
    InvalidateView();
    if (const char* label = editor::ZoomLabel(v.noteWidth))
        host_.SetControlText(song::ToolbarHint, label);
    ApplyZoomState();
}

void MainWindow::ApplyZoomState() {
    const int width = workspace_.view.noteWidth;
    host_.EnableMenuItem(editor::CommandZoomOut, width != editor::MinNoteWidth);
    host_.EnableMenuItem(editor::CommandZoomIn, width != editor::MaxNoteWidth);
    workspace_.HandOverPlaybackPreferences();
}

void MainWindow::ShowMenuHint(int command) {
    const editor::MenuHint hint = editor::MenuHintFor(command);
    std::string text;
    switch (hint.kind) {
    case editor::HintKind::Text: text = std::string(song::StringText(hint.number)); break;
    case editor::HintKind::SongPath: text = workspace_.document.songPath; break;
    case editor::HintKind::RecentFile:
        text = workspace_.recent.Slot(hint.number);
        break;
    case editor::HintKind::Empty: break;
    }
    host_.SetControlText(song::ToolbarHint, text);
}

void MainWindow::UpdateTitle() { song::UpdateTitle(workspace_.document, host_); }

bool MainWindow::OpenCommandLineSong(const QString& argument) {
    const bool opened = editor::OpenCommandLineSong(*documents_, argument.toStdString());
    if (opened) RebuildStrips();
    RedrawView();
    InvalidateView();
    return opened;
}

void MainWindow::StopPlayback() {
    // The player stops it when it is there, so its buttons and display follow.
    if (tools_ && workspace_.Playing()) tools_->Forward(PlayerStop);
    workspace_.engine.StopPlayback();
    PlayingChanged(false);
}

QString MainWindow::StringText(int number) const {
    const std::string_view t = song::StringText(number);
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

void MainWindow::CreateToolWindows() {
    if (tools_) return;
    tools_ = std::make_unique<ToolWindows>(workspace_, host_, *services_, this);
    ToolWindows* tools = tools_.get();
    // What the core wrote before the windows existed; the host passes on whatever comes after.
    constexpr std::pair<song::ToolWindow, int> written[] = {
        {song::ToolWindow::Player, PlayerStep},    {song::ToolWindow::Player, PlayerMeasure},
        {song::ToolWindow::Track, TrackWaitBox},   {song::ToolWindow::Track, TrackNameBox},
        {song::ToolWindow::EditBar, song::ToolbarStatus}, {song::ToolWindow::EditBar, song::ToolbarHint}};
    for (const auto& [w, control] : written) {
        const QString text = host_.ControlText(w, control);
        if (!text.isNull()) tools->SetControlText(w, control, text);
    }
}

void MainWindow::ShowToolWindows() {
    if (tools_) tools_->PlaceAndShow(workspace_.settings);
}

void MainWindow::StartupDone() { setAcceptDrops(true); }

int MainWindow::MenuBarWidth() const {
    // The bar lays its titles out for its own width: made wide for a moment, the right edge of
    // its last title tells the width it needs, with its margins on both sides.
    QMenuBar* bar = menuBar();
    const QSize before = bar->size();
    bar->resize(Far, std::max(before.height(), 1));
    int right = 0;
    for (QAction* a : bar->actions()) right = std::max(right, bar->actionGeometry(a).right() + 1);
    bar->resize(before);
    const QStyle* style = bar->style();
    const int margin = style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
                       style->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar) +
                       style->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    return right + margin;
}

void MainWindow::PlaceAtStart(QPoint corner, QSize size) {
    const QSize minimum(MinimumWindowWidth, MinimumWindowHeight);
    const QScreen* screen = ScreenForWindow(corner, size);
    if (screen == nullptr) {
        resize(size.expandedTo(minimum).boundedTo(QSize(Far, Far)));
        move(PlaceOnSomeScreen(corner.x(), corner.y(), this->size()));
        return;
    }
    const QRect fit = FitIntoArea(corner, size, minimum, LikelyWindowFrame(), screen->availableGeometry());
    resize(fit.size());
    move(fit.topLeft());
    // The real frame is known once the window manager has put one around the shown window;
    // a window made smaller than stored for the guessed frame then takes the room there is.
    if (fit.size() != size) startSize_ = size;
    for (const int ms : {0, 300, 1000}) QTimer::singleShot(ms, this, [this] { KeepFrameOnScreen(); });
}

void MainWindow::KeepFrameOnScreen() {
    if (!isVisible() || windowState() != Qt::WindowNoState || screen() == nullptr) return;
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    const QRect area = screen()->availableGeometry();
    const bool framed = outer != inner;
    if (area.contains(outer) && !(framed && startSize_.isValid())) return;
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QSize wanted = framed && startSize_.isValid() ? startSize_ : inner.size();
    if (framed) startSize_ = QSize();
    const QRect fit = FitIntoArea(outer.topLeft(), wanted, minimumSize(), frame, area);
    if (fit.size() != size()) resize(fit.size());
    if (fit.topLeft() != outer.topLeft() && FramelessToolWindow::PlatformPlacesWindows()) move(fit.topLeft());
}

void MainWindow::PacePlayer() {
    if (tools_) tools_->player().Pace();
}

void MainWindow::ShowPlayPosition(int measure, int step) {
    // The player window reads the published position itself.
    if (tools_) return;
    if (measure != shownMeasure_) {
        shownMeasure_ = measure;
        host_.SetControlText(PlayerMeasure, std::to_string(measure));
    }
    if (step != shownStep_) {
        shownStep_ = step;
        host_.SetControlText(PlayerStep, std::to_string(step));
    }
}

void MainWindow::PlayingChanged(bool playing) {
    // While the song plays the eight menus and dropping are off ("|" at place 5 stays grey).
    const QList<QAction*> menus = menuBar()->actions();
    for (qsizetype i = 0; i < menus.size(); ++i)
        if (i != 5) menus[i]->setEnabled(!playing);
    setAcceptDrops(!playing);
    shownMeasure_ = shownStep_ = -1;
    followThumbColumn_ = -1;
    SyncThumbs();
    owner_.PlayingChanged(playing);
}

bool MainWindow::WriteSettings() {
    song::Settings& s = workspace_.settings;
    const bool maximized = isMaximized();
    // The outer top-left and the inner size, as the window is placed at start-up. A maximised
    // window stores its restored rectangle. Once the window has been shown unmaximised that is
    // the inside, and the frame's offset moves it out to the outer corner so the window does not
    // creep down each session; a window maximised from the start still holds its placed corner.
    QRect normal(pos(), size());
    if (maximized) {
        normal = normalGeometry();
        if (shownNormal_) normal.translate(frameGeometry().topLeft() - geometry().topLeft());
    }
    if (FramelessToolWindow::PlatformPlacesWindows()) {  // else the stored corner stays
        s.mainWindow.left = normal.left();
        s.mainWindow.top = normal.top();
    }
    s.mainWindow.width = normal.width();
    s.mainWindow.height = normal.height();
    s.mainWindow.windowState = maximized ? 1 : 0;
    s.noteWidth = workspace_.view.noteWidth;
    s.vpos = workspace_.view.scrollY;
    s.currentThemePath = workspace_.currentThemePath;
    s.copyWindowShow = workspace_.toolbarVisible ? 1 : 0;
    if (tools_) tools_->StorePositions(s);
    if (workspace_.settingsPath.empty()) return false;
    return song::WriteSettings(s, workspace_.preferences, workspace_.recent, workspace_.settingsPath);
}

void MainWindow::showEvent(QShowEvent* event) {
    if (windowState() == Qt::WindowNoState) shownNormal_ = true;
    QMainWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isVisible() && windowState() == Qt::WindowNoState)
        shownNormal_ = true;
    QMainWindow::changeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the accelerators and the playing keyboard leave to the window; repeats act too.
    switch (event->key()) {
    case Qt::Key_PageUp: ScrollVertical(editor::ScrollPageBack); break;
    case Qt::Key_PageDown: ScrollVertical(editor::ScrollPageForward); break;
    case Qt::Key_Left: ScrollByArrowKey(editor::ArrowLeft); break;
    case Qt::Key_Up: ScrollByArrowKey(editor::ArrowUp); break;
    case Qt::Key_Right: ScrollByArrowKey(editor::ArrowRight); break;
    case Qt::Key_Down: ScrollByArrowKey(editor::ArrowDown); break;
    case Qt::Key_F5: PlayOrStop(); break;
    case Qt::Key_0:
        // Numeric-pad 0 with Num Lock on; without it the key is Insert, which the accelerators take.
        if (!(event->modifiers() & Qt::KeypadModifier)) {
            QMainWindow::keyPressEvent(event);
            return;
        }
        PlayOrStop();
        break;
    default: QMainWindow::keyPressEvent(event); return;
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!workspace_.Playing() && event->mimeData() && !FirstDroppedFile(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (workspace_.Playing() || !event->mimeData()) return;
    const QString path = FirstDroppedFile(*event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    activateWindow();
    raise();
    if (DropSongFile(*documents_, path.toStdString())) RebuildStrips();
    RedrawView();
    InvalidateView();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!owner_.MayClose()) {
        event->ignore();
        return;
    }
    WriteSettings();
    // No tick runs once the window goes.
    workspace_.engine.StopPlayback();
    event->accept();
    // The tool windows go with the main window.
    if (tools_) {
        tools_->player().hide();
        tools_->track().hide();
        tools_->toolbar().hide();
    }
    owner_.Closed();
}

}  // namespace tav::ui
