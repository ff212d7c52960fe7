// SPDX-License-Identifier: GPL-3.0-or-later
// The piano-roll widget: paints the back buffer, forwards size, wheel and mouse to the window.
#pragma once
#include <QWidget>


namespace tav::ui {

class PianoRollRenderer;

// What the piano roll tells the window it sits in. UI thread.
class PianoRollViewOwner {
public:
    virtual ~PianoRollViewOwner() = default;
    // The widget is now w x h px.
    virtual void ViewResized(int w, int h) = 0;
    // A wheel turn by `delta` (120 a notch); `modified` with Shift, Ctrl or a button held.
    virtual void ViewWheel(int delta, bool modified) = 0;
};

class PianoRollView : public QWidget {
    Q_OBJECT
public:
    explicit PianoRollView(PianoRollViewOwner& owner, QWidget* parent = nullptr);

    // The picture painted: the widget copies the renderer's client-sized part, right of the
    // keyboard column from the ring as it is turned at the time of painting.
    void SetPicture(const PianoRollRenderer* renderer) { renderer_ = renderer; }

    // Shows a picture whose note area (right of the keyboard column) moved `shift` px to the
    // left, negative to the right, with `rects` painted afresh: the shown pixels are moved
    // along and only the rest is copied again.
    void ShowScrolled(int shift, const QRect* rects, int count);

    // Paint events handled so far (the start-up measurement waits for the first).
    int paintCount() const { return paintCount_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool focusNextPrevChild(bool next) override { return false; }

private:
    PianoRollViewOwner& owner_;
    const PianoRollRenderer* renderer_ = nullptr;
    int paintCount_ = 0;
};

}  // namespace tav::ui
