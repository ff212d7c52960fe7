// SPDX-License-Identifier: GPL-3.0-or-later
// The event clipboard on QClipboard: the binary clip and its text form in one QMimeData.
#include "ui/system_event_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <span>

#include "edit/event_clip_codec.h"

namespace tav::ui {
namespace {

// Carries an event clip through the system clipboard in two forms at once, encoded bytes under our
// own MIME type and readable text. Put writes both, while Get looks only at the bytes, so text
// copied from elsewhere never becomes a clip.
QString MimeType() {
    return QString::fromLatin1(edit::EventClipMimeType.data(), static_cast<qsizetype>(edit::EventClipMimeType.size()));
}

}  // namespace

void SystemEventClipboard::Put(const edit::EventClip& clip) {
    const std::vector<std::uint8_t> bytes = edit::EncodeClip(clip);
    const std::string text = edit::ClipText(clip);
    auto* data = new QMimeData;  // the clipboard takes it
    data->setData(MimeType(),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    data->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

editor::ClipboardRead SystemEventClipboard::Get() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard or one without our format gives a default result, not an unreadable one.
    if (!data || !data->hasFormat(MimeType())) return {};
    const QByteArray bytes = data->data(MimeType());
    editor::ClipboardRead read;
    read.clip = edit::DecodeClip(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())));
    // Our format was present here, so a failed decode is reported as unreadable, distinct from
    // finding nothing to paste.
    read.unreadable = !read.clip;
    return read;
}

}  // namespace tav::ui
