// SPDX-License-Identifier: GPL-3.0-or-later
// The piano-roll widget: paints the back buffer, forwards size, wheel and mouse to the window.
#pragma once
#include <QWidget>
#include <functional>

class QImage;

namespace tav::ui {

class PianoRollView : public QWidget {
    Q_OBJECT
public:
    explicit PianoRollView(QWidget* parent = nullptr);

    // The picture painted; the widget copies its top-left client-sized part.
    void SetBackBuffer(const QImage* image) { image_ = image; }

    // Paint events handled so far (the start-up measurement waits for the first).
    int paintCount() const { return paintCount_; }

    std::function<void(int w, int h)> onResize;
    std::function<void(int delta, bool modified)> onWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override { return false; }

private:
    const QImage* image_ = nullptr;
    int paintCount_ = 0;
};

}  // namespace tav::ui
