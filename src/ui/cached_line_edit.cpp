// SPDX-License-Identifier: GPL-3.0-or-later
// The kept pictures of a read-only line edit: drawn through the line edit's own painting over
// what its parent paints beneath it, dropped whenever the look may have changed.
#include "ui/cached_line_edit.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tav::ui {
namespace {

// A box shows a number of a few digits: more texts than this mean something else writes it.
constexpr qsizetype MaxPictures = 64;

}  // namespace

CachedLineEdit::CachedLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { Prepare(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { Prepare(); });
}

void CachedLineEdit::Forget() {
    pictures_.clear();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CachedLineEdit::Prepare() {
    // Opaque exactly while a picture of the text is at hand: it holds what lies beneath too.
    const bool keep = parentWidget() && isReadOnly() && !hasFocus() && !hasSelectedText();
    if (keep && !pictures_.contains(text())) {
        if (pictures_.size() >= MaxPictures) pictures_.clear();
        pictures_.insert(text(), DrawPicture());
    }
    setAttribute(Qt::WA_OpaquePaintEvent, keep);
}

QPixmap CachedLineEdit::DrawPicture() {
    const qreal ratio = devicePixelRatioF();
    QPixmap picture((QSizeF(size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::black);
    // What the parent paints beneath the box, without its other children, then the box as a
    // plain line edit paints itself.
    parentWidget()->render(&picture, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    drawing_ = true;
    render(&picture, QPoint(), QRegion(rect()), QWidget::RenderFlags());
    drawing_ = false;
    return picture;
}

void CachedLineEdit::paintEvent(QPaintEvent* event) {
    if (!drawing_ && testAttribute(Qt::WA_OpaquePaintEvent)) {
        const auto found = pictures_.constFind(text());
        if (found != pictures_.constEnd()) {
            const QRect r = event->rect();
            const qreal ratio = found->devicePixelRatio();
            QPainter p(this);
            p.drawPixmap(r, *found, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
            return;
        }
    }
    QLineEdit::paintEvent(event);
}

bool CachedLineEdit::event(QEvent* event) {
    // Anything that may change the box's look or what lies beneath it.
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ReadOnlyChange:
    case QEvent::ParentChange:
    case QEvent::Resize:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
        Forget();
        break;
    default: break;
    }
    return QLineEdit::event(event);
}

}  // namespace tav::ui
