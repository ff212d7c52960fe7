// SPDX-License-Identifier: GPL-3.0-or-later
// Painting of the back buffer at whole-pixel scale, and the view's size and wheel events.
#include "ui/piano_roll_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>

#include "editor/view_state.h"
#include "ui/picture_copy.h"
#include "ui/piano_roll_renderer.h"

namespace tav::ui {

PianoRollView::PianoRollView(PianoRollViewOwner& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

namespace {

// Copies the part r of the picture, found shift px to the right in it. A part of a scroll goes
// in bands of 64 rows: onto a backing store of another pixel format the painter converts taller
// copies on worker threads, and waking them costs more than the few columns being copied.
void DrawPart(QPainter& p, const QImage& image, const QRect& r, int shift) {
    constexpr int bandRows = 64;
    constexpr qint64 wholePixels = 1 << 20;
    if (qint64{r.width()} * r.height() > wholePixels) {
        p.drawImage(r, image, r.translated(shift, 0));
        return;
    }
    for (int top = r.top(); top <= r.bottom(); top += bandRows) {
        const QRect band(r.left(), top, r.width(), std::min(bandRows, r.bottom() + 1 - top));
        p.drawImage(band, image, band.translated(shift, 0));
    }
}

}  // namespace

void PianoRollView::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    QPainter p(this);
    // The picture is in logical pixels; on a high-density screen each pixel becomes a block of
    // device pixels without smoothing, so the pieces stay sharp.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage* image = renderer_ ? &renderer_->BackBuffer() : nullptr;
    if (!image || image->isNull()) {
        p.fillRect(event->rect(), Qt::black);
        return;
    }
    QRect parts[3];
    int shifts[3];
    const int ringWidth = std::max(image->width() - editor::KeyColumnWidth, 1);
    for (const QRect& r : event->region()) {
        const QRect shown = r.intersected(rect());
        const int n = SplitRing(shown.intersected(image->rect()), editor::KeyColumnWidth, renderer_->Ring(), ringWidth,
                                parts, shifts);
        for (int i = 0; i < n; ++i) DrawPart(p, *image, parts[i], shifts[i]);
        // A widget larger than the bounded picture is black beyond it.
        for (const QRect& part : QRegion(shown) - QRegion(image->rect())) p.fillRect(part, Qt::black);
    }
}

void PianoRollView::ShowScrolled(int shift, const QRect* rects, int count) {
    if (shift != 0) scroll(-shift, 0, QRect(editor::KeyColumnWidth, 0, std::max(width() - editor::KeyColumnWidth, 0), height()));
    for (int i = 0; i < count; ++i) update(rects[i]);
}

void PianoRollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    owner_.ViewResized(width(), height());
}

void PianoRollView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0) return;
    const bool modified = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) ||
                          event->buttons() != Qt::NoButton;
    owner_.ViewWheel(delta, modified);
    event->accept();
}

}  // namespace tav::ui
