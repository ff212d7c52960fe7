// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: menu bar, piano roll with its two scroll bars, command dispatch.
#pragma once
#include <QMainWindow>
#include <map>
#include <memory>

#include "editor/command_dispatch.h"
#include "editor/document_window.h"
#include "editor/workspace.h"
#include "ui/piano_roll_renderer.h"
#include "ui/system_event_clipboard.h"
#include "ui/ui_host.h"
#include "ui/view_pictures.h"

class QAction;
class QScrollBar;

namespace tav::sound {
class BuiltinInstruments;
}

namespace tav::editor {
struct DocumentContext;
}  // namespace tav::editor

namespace tav::ui {

class PianoRollView;
class PianoRollInput;
struct DialogContext;
class EditorServices;
class MainWindowOwner;
class MainWindowServices;
class ToolWindows;

inline constexpr int MinimumWindowWidth = 420;
inline constexpr int MinimumWindowHeight = 480;

// The window is the document commands' window; what it cannot decide itself goes to its owner.
class MainWindow : public QMainWindow, public editor::DocumentWindow {
    Q_OBJECT
public:
    MainWindow(editor::Workspace& workspace, MainWindowOwner& owner, QWidget* parent = nullptr);
    ~MainWindow() override;

    editor::Workspace& workspace() { return workspace_; }
    UiHost& host() { return host_; }
    PianoRollView* pianoRoll() const { return view_; }
    const PianoRollRenderer& renderer() const { return renderer_; }
    const ViewBitmaps& pictures() const { return pictures_; }
    QScrollBar* horizontalBar() const { return hBar_; }
    QScrollBar* verticalBar() const { return vBar_; }
    // The menu action of a command (the first, when several share it), or null.
    QAction* MenuAction(int command) const;

    // Scrolling with every follow-up (thumbs, player position, play position, redraw).
    void ScrollHorizontal(int code, int thumb = 0);
    void ScrollVertical(int code, int thumb = 0);
    void ScrollByArrowKey(int direction);
    void ScrollByWheel(int delta, bool modified);
    void SetScrollX(int p);
    // SetScrollX while the song plays, the song unchanged since the last redraw.
    void FollowPlayback(int p);
    void SetHorizontalExtent(int m);
    void UpdateVerticalExtent(int h);
    // The measure and step of scrollX into the player's boxes 1006 and 1005.
    void ShowPositionInPlayer();

    // The picture: redraw into the back buffer, rebuild strips, repaint the widget.
    void RedrawView();
    bool RebuildStrips();
    void RedrawSelectionRow();
    void InvalidateView() override;
    // Reloads every picture from the current theme and redraws.
    void ApplyTheme();

    // Runs a command number (menu or accelerator), refusing most while the song plays.
    editor::CommandResult Dispatch(int command);
    editor::CommandResult Dispatch(int command, bool playing);
    // Makes track t (0..15) the current track.
    void SelectTrack(int t);
    // Zoom in or out by one step, with the hint label and the grey states.
    void Zoom(bool in);
    // The hint line for a highlighted menu item.
    void ShowMenuHint(int command);
    // Sets the title from the document state.
    void UpdateTitle();
    // Opens a song named on the command line (a leading double quote goes with the last
    // character); false when it could not be read.
    bool OpenCommandLineSong(const QString& argument);

    // A text of the text table, or an empty text when it is not known.
    QString StringText(int number) const;

    // Start-up steps that need the window: the tool windows made and placed (shown by
    // ShowToolWindows once the main window shows), the zoom items' grey states, and what runs
    // once the command-line song is open.
    void CreateToolWindows();
    void ShowToolWindows();
    void ApplyZoomState();
    void StartupDone();
    // The width the menu bar needs to show every menu title, none folded behind its "»".
    int MenuBarWidth() const;
    // Start-up placement: the stored outer corner and inner size fitted into the free area of
    // the screen the window lands on, size first, then place; checked again once the window
    // manager has framed the shown window.
    void PlaceAtStart(QPoint corner, QSize size);
    // The sequencer's published measure and step into the player's boxes.
    void ShowPlayPosition(int measure, int step);
    // One pass of the player window's display and stop check (see PlayerWindow::Pace).
    void PacePlayer();
    // The window's place and size, the zoom, the vertical position and the tool windows'
    // corners into workspace.settings, then the settings file written. UI thread.
    bool WriteSettings();

    PianoRollInput* input() const { return input_.get(); }
    DialogContext& dialogs() { return *dialogs_; }
    // What the dialogs, tool windows and accelerator keys ask of the editor.
    EditorServices& services();
    editor::DocumentContext& documents() { return *documents_; }
    // The player, track window and edit toolbar; null until CreateToolWindows.
    ToolWindows* tools() const { return tools_.get(); }
    // Stops playback and silences every note (before a song replaces the one playing).
    void StopPlayback() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class MainWindowServices;
    // The song dialog and the safe song go to the owner.
    std::string ChooseSongFile(editor::SongDialog kind, int titleText, const std::string& proposed) override;
    void DocumentSafe() override;
    void BuildMenu();
    void BuildCommands();
    void SyncThumbs();
    void OnResize(int w, int h);
    void OnHorizontalAction(int action);
    void OnVerticalAction(int action);
    void TogglePreference(int command);
    void RunRangeEdit(int command);
    void RunResolution(int command);
    void ExportWav();
    void PlayingChanged(bool playing);
    // F5 and numeric-pad 0: Stop while playing, else Play, through the player window.
    void PlayOrStop();
    // A command that belongs to a tool window; false when none takes it.
    bool ForwardToToolWindows(int command);
    // A shown, unmaximised window whose frame reaches past its screen's free area is fitted in.
    void KeepFrameOnScreen();
    // Edit > Paste Events: pastes the clipboard's events, or says why it cannot.
    void PasteEventsFromClipboard();

    editor::Workspace& workspace_;
    MainWindowOwner& owner_;
    UiHost host_;
    ViewBitmaps pictures_;
    PianoRollRenderer renderer_;
    editor::CommandDispatcher dispatcher_;
    SystemEventClipboard clipboard_;
    PianoRollView* view_ = nullptr;
    QScrollBar* hBar_ = nullptr;
    QScrollBar* vBar_ = nullptr;
    int followThumbColumn_ = -1;  // the pixel of the horizontal thumb while following playback
    std::map<int, QAction*> actions_;
    std::unique_ptr<MainWindowServices> services_;
    std::unique_ptr<DialogContext> dialogs_;
    std::unique_ptr<editor::DocumentContext> documents_;
    std::unique_ptr<ToolWindows> tools_;
    std::unique_ptr<sound::BuiltinInstruments> instruments_;
    std::unique_ptr<PianoRollInput> input_;
    bool syncing_ = false;
    int shownMeasure_ = -1;
    int shownStep_ = -1;
    // The window has been on screen unmaximised, so normalGeometry() is its inside.
    bool shownNormal_ = false;
    // The stored size the start-up placement made smaller for a guessed frame; invalid once
    // the real frame has been seen.
    QSize startSize_;
};

}  // namespace tav::ui
