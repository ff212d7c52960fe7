// SPDX-License-Identifier: GPL-3.0-or-later
// Theme folders and the loading of pictures from a theme or the built-in resources.
#include "ui/themes.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStandardPaths>

#include <cstdint>
#include <vector>

#include "builtin_resources.h"
#include "song/safe_file.h"

namespace tav::ui {

QString ThemesFolder(const QString& programFolder) {
    const QFileInfo program(programFolder);
    if (!programFolder.isEmpty() && program.isDir() && program.isWritable())
        return QDir(programFolder).filePath("themes");
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::home().filePath(".local/share");
    return QDir(data).filePath("tavrelo/themes");
}

bool CreateThemesFolder(const QString& folder) { return QDir().mkpath(folder); }

QString ValidThemePath(const QString& themePath) {
    if (themePath.isEmpty() || !QFileInfo(themePath).isDir()) return {};
    return themePath;
}

namespace {

// Larger than any picture of a theme (a 4096 x 4096 BMP of 32 bits is 64 MB).
constexpr std::size_t MaxPictureBytes = std::size_t{64} << 20;

}  // namespace

QImage LoadPicture(const QString& name, const QString& themePath) {
    if (!themePath.isEmpty()) {
        // Theme pictures are BMP files named NAME.pbm; the format is forced, since the
        // extension alone would be taken for another picture format. The bytes come through
        // the checked reader, so a FIFO or a huge file in the theme is refused at once.
        std::vector<std::uint8_t> bytes;
        QImage themed;
        if (song::ReadWholeFile(QDir(themePath).filePath(name + ".pbm").toStdString(), bytes, MaxPictureBytes) &&
            themed.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP"))
            return themed;
    }
    const QByteArray key = name.toLatin1();
    const res::Blob blob = res::FindResource(std::string_view(key.constData(), key.size()));
    QImage builtIn;
    if (!blob.empty())
        builtIn.loadFromData(blob.data, static_cast<int>(blob.size), "BMP");
    return builtIn;
}

void LoadViewBitmap(ViewBitmaps& pictures, const QString& name, int slot, const QString& themePath) {
    pictures.Store(slot, LoadPicture(name, themePath));
}

void LoadButtonBitmap(QAbstractButton* button, int width, int height, const QString& name,
                      const QString& themePath) {
    if (!button) return;
    const QImage picture = LoadPicture(name, themePath);
    if (picture.isNull()) return;
    const QPixmap pixmap = QPixmap::fromImage(
        picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    button->setIcon(QIcon(pixmap));
    button->setIconSize(QSize(width, height));
}

}  // namespace tav::ui
