// SPDX-License-Identifier: GPL-3.0-or-later
// A scroll bar that repaints only where its thumb was and is when its value changes.
#pragma once

#include <QRect>
#include <QScrollBar>

namespace tav::ui {

// While playback follows the song the value changes many times a second; the plain bar then
// repaints its whole length, and on a wide screen its groove lines cost more than the thumb.
// Only the old and the new thumb place change, unless an end arrow turns on or off. UI thread.
class ThumbScrollBar : public QScrollBar {
public:
    ThumbScrollBar(Qt::Orientation orientation, QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect ThumbRect() const;

    // The thumb and the end state as last painted; an empty rectangle before the first paint.
    QRect paintedThumb_;
    bool paintedAtMinimum_ = false;
    bool paintedAtMaximum_ = false;
};

}  // namespace tav::ui
