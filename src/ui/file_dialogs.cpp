// SPDX-License-Identifier: GPL-3.0-or-later
// The song dialogs, dropped files and the desktop's file arguments.
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QMimeData>
#include <QUrl>

#include "song/text_table.h"
#include "ui/file_filters.h"

namespace tav::ui {

// Each way of naming a song ends in the same result, a local path or an empty text when there is
// no usable file. The dialog blocks until the user answers. Drops and program arguments are only
// parsed, and neither checks that the file exists.
std::string ChooseSongFile(QWidget* owner, editor::SongDialog kind, int titleText, const std::string& proposed) {
    const bool save = kind == editor::SongDialog::Save;
    const bool midi = kind == editor::SongDialog::ImportMidi;
    const std::string_view title = song::StringText(titleText);
    QFileDialog dialog(owner, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogFilters(midi ? MidiFilterText : save ? SaveSongFilterText : OpenSongFilterText));
    // The suffix is appended only to a name typed without one.
    dialog.setDefaultSuffix(midi ? QStringLiteral("mid") : QStringLiteral("tav"));
    // Save starts with the song's path (or its name alone while untitled); the overwrite
    // question is the dialog's own.
    if (save && !proposed.empty()) dialog.selectFile(QString::fromStdString(proposed));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return {};
    return files.first().toStdString();
}

QString FirstDroppedFile(const QMimeData& data) {
    if (!data.hasUrls()) return {};
    const QList<QUrl> urls = data.urls();
    // Just the first URL counts: a web link followed by a local file gives an empty text.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
    return urls.first().toLocalFile();
}

QString SongArgument(const QStringList& arguments) {
    // Item 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        // Options are skipped without their values, so "-x song.tav" yields "song.tav". A name
        // that begins with a dash needs a path in front, as in "./-a.tav".
        if (a.isEmpty() || a.startsWith(QLatin1Char('-'))) continue;
        if (a.startsWith(QLatin1String("file:"))) {
            const QUrl url(a);
            return url.isLocalFile() ? url.toLocalFile() : QString();
        }
        return a;
    }
    return {};
}

}  // namespace tav::ui
