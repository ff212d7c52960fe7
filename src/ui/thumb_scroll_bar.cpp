// SPDX-License-Identifier: GPL-3.0-or-later
// A scroll bar that repaints only where its thumb was and is when its value changes.
#include "ui/thumb_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace tav::ui {

ThumbScrollBar::ThumbScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

QRect ThumbScrollBar::ThumbRect() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
}

void ThumbScrollBar::sliderChange(SliderChange change) {
    const bool atMinimum = value() == minimum(), atMaximum = value() == maximum();
    if (change != SliderValueChange || paintedThumb_.isEmpty() || atMinimum != paintedAtMinimum_ ||
        atMaximum != paintedAtMaximum_) {
        QScrollBar::sliderChange(change);
        return;
    }
    const QRect now = ThumbRect();
    // The style draws the thumb's outline a pixel beyond the rectangle it reports.
    constexpr int outline = 2;
    if (now != paintedThumb_)
        update(now.united(paintedThumb_).adjusted(-outline, -outline, outline, outline).intersected(rect()));
}

void ThumbScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    paintedThumb_ = ThumbRect();
    paintedAtMinimum_ = value() == minimum();
    paintedAtMaximum_ = value() == maximum();
}

}  // namespace tav::ui
