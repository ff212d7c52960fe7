// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the editor in its fixed order, the view follow during playback, and tear-down.
#include "ui/editor_session.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <unistd.h>

#include <algorithm>

#include "builtin_resources.h"
#include "editor/document_commands.h"
#include "song/ini_file.h"
#include "song/song.h"
#include "song/undo_history.h"
#include "sound/audio_output.h"
#include "sound/instrument_source.h"
#include "sound/resampler.h"
#include "sound/sound_engine.h"
#include "ui/accelerator_filter.h"
#include "ui/crash_handler.h"
#include "ui/editor_services.h"
#include "ui/file_dialogs.h"
#include "ui/main_window.h"
#include "ui/piano_roll_view.h"
#include "ui/recovery.h"
#include "ui/themes.h"
#include "ui/tool_windows.h"

namespace tav::ui {
namespace {

// Far beyond the rows any window shows (0 to about 100).
constexpr int VposLimit = 9999;
constexpr const char* WindowSection = "WINDOW";

QPixmap ResourcePixmap(const char* name) {
    const res::Blob blob = res::FindResource(name);
    QPixmap pixmap;
    if (!blob.empty()) pixmap.loadFromData(blob.data, static_cast<uint>(blob.size), "PNG");
    return pixmap;
}

}  // namespace

EditorSession::EditorSession(EditorOptions options)
    : options_(std::move(options)),
      song_(std::make_unique<song::Song>()),
      engine_(*song_, instruments_),
      port_(engine_),
      ws_(port_, std::move(song_)) {}

EditorSession::~EditorSession() {
    followTimer_.stop();
    crash_.reset();
    // The audio thread ends before the engine, the window and the song it reads go.
    engine_.StopPlayback();
    output_.reset();
    window_.reset();
}

void EditorSession::Start(const QString& songArgument) {
    // Settings: the file beside the program (or in the config folder), defaults for the rest.
    ws_.settingsPath = options_.settingsPath.empty() ? song::SettingsPath(options_.executablePath)
                                                     : options_.settingsPath;
    const song::IniFile ini = song::IniFile::Load(ws_.settingsPath);
    ws_.settings = song::ReadSettings(ini, song::CurrentYear());
    ws_.midiExport = sound::MidiExportSettingsFrom(ws_.settings.midiExport);
    ws_.wavExport = editor::WavExportOptionsFrom(ws_.settings.audioExport);
    const std::string exe = options_.executablePath;
    const std::size_t slash = exe.rfind('/');
    ws_.programFolder = slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
    ws_.view.noteWidth = editor::ClampNoteWidth(ws_.settings.noteWidth);
    // VPOS is taken as stored, only kept within reach of the key rows so that the row
    // arithmetic of drawing and scrolling cannot overflow on a broken settings file.
    ws_.view.scrollY = std::clamp(ws_.settings.vpos, -VposLimit, VposLimit);
    ws_.view.scrollX = 0;

    // The themes folder exists from now on; a theme folder that went away means the built-in
    // pictures (the settings reader has emptied the path already).
    CreateThemesFolder(ThemesFolder(QString::fromStdString(ws_.programFolder)));
    ws_.currentThemePath = ValidThemePath(QString::fromStdString(ws_.settings.currentThemePath)).toStdString();
    ws_.settings.currentThemePath = ws_.currentThemePath;

    // Sound: the engine with the waveform bank and the chosen rate conversion, then its output.
    engine_.LoadWaveBank();
    engine_.SetResampler(sound::ParseResampler(ws_.settings.audio.resampler).value_or(sound::Resampler::Sinc));

    // The window with its pictures and scroll bars (vertical thumb at VPOS).
    window_ = std::make_unique<MainWindow>(ws_, *this);
    const QPixmap icon = ResourcePixmap("ICON");
    if (!icon.isNull()) {
        // The dialogs and tool windows take the program's icon too.
        qApp->setWindowIcon(QIcon(icon));
        window_->setWindowIcon(QIcon(icon));
    }
    const QPixmap cursor = ResourcePixmap("CURSOR");
    if (!cursor.isNull())
        window_->pianoRoll()->setCursor(QCursor(cursor, res::CursorHotSpotX, res::CursorHotSpotY));
    const song::MainWindowSettings& place = ws_.settings.mainWindow;
    QSize size(place.width, place.height);
    // A first start (no stored size) opens wide enough to show every menu, Help among them.
    if (!ini.HasKey(WindowSection, "right")) size.setWidth(std::max(size.width(), window_->MenuBarWidth()));
    window_->PlaceAtStart(QPoint(place.left, place.top), size);

    if (options_.sound) {
        sound::AudioConfig config;
        config.api = ws_.settings.audio.api;
        config.frames = ws_.settings.audio.frames;
        output_ = sound::OpenAudioOutput(engine_, config);
    }

    accelerators_ = std::make_unique<AcceleratorFilter>(*window_, window_->services());
    qApp->installEventFilter(accelerators_.get());

    // The tool windows, then the song and everything that shows its state.
    window_->CreateToolWindows();
    if (ToolWindows* tools = window_->tools()) tools->player().UseOutsidePace();
    song::Host& host = window_->host();
    ws_.preferences.SetAutosave(ws_.settings.preferences[static_cast<int>(song::Preference::Autosave)], host);
    song::InitSong(*ws_.song, host);
    window_->ApplyZoomState();
    ws_.recent.ReadRecentFiles(ini, host);
    ws_.preferences.ApplyAll(ws_.settings.preferences, host);
    ws_.HandOverPlaybackPreferences();
    window_->RedrawView();
    if (place.windowState == 1)
        window_->showMaximized();
    else
        window_->show();
    window_->ShowToolWindows();
    song::SetModified(ws_.document, false, host);
    song::ClearUndoHistory(*ws_.history, host);
    song::ShowSongSettings(*ws_.song, host);
    host.SetControlText(song::TrackNameBox, "1");

    // No lost work: a copy of the modified song every two minutes, and one at once on a crash.
    const std::string recoveryFolder = options_.recoveryFolder.empty() ? RecoveryFolder() : options_.recoveryFolder;
    const std::int64_t pid = static_cast<std::int64_t>(getpid());
    recovery_ = std::make_unique<RecoveryKeeper>(ws_, recoveryFolder, pid);
    recovery_->Start();
    if (options_.crashHandler) {
        crash_ = std::make_unique<CrashHandler>(ws_, recoveryFolder, pid);
        crash_->Install();
    }

    if (!songArgument.isEmpty())
        window_->OpenCommandLineSong(songArgument);
    else if (options_.offerRecovery) {
        ModalRecoveryPrompt prompt(window_.get());
        OfferRecoveryCopy(window_->documents(), recoveryFolder, prompt);
    }
    window_->StartupDone();

    // The view follows the sequencer's published position; buffers come back to be freed.
    QObject::connect(&followTimer_, &QTimer::timeout, [this] { Follow(); });
    followTimer_.start(IdleIntervalMs);
}

std::string EditorSession::ChooseSongFile(editor::SongDialog kind, int titleText, const std::string& proposed) {
    return ui::ChooseSongFile(window_.get(), kind, titleText, proposed);
}

bool EditorSession::MayClose() { return editor::AskToSaveChanges(window_->documents()); }

void EditorSession::PlayingChanged(bool playing) { followTimer_.setInterval(playing ? FollowIntervalMs : IdleIntervalMs); }

// The keeper comes with Start; until then no song has been saved or replaced.
void EditorSession::DocumentSafe() {
    if (recovery_) recovery_->DocumentSafe();
}

// Closing the main window ends the program, whatever tool windows are still up.
void EditorSession::Closed() { QCoreApplication::quit(); }

void EditorSession::Follow() {
    const bool playing = port_.Playing();
    // A scroll asked for by a tick just before a stop is dropped: after Stop, Start or End the
    // view stays where the player put it.
    int x = 0;
    if (port_.TakeViewScroll(x) && playing) window_->FollowPlayback(x);
    if (playing) {
        const sound::PlayDisplay d = port_.ReadPlayDisplay();
        window_->ShowPlayPosition(d.measure, d.step);
    }
    // Also in the pass that finds the song stopped: the player then gives the menus back.
    window_->PacePlayer();
    port_.CollectGarbage();
    const int interval = playing ? FollowIntervalMs : IdleIntervalMs;
    if (followTimer_.interval() != interval) followTimer_.setInterval(interval);
}

}  // namespace tav::ui
