// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only number box that paints each text it has shown before from a picture of itself.
#pragma once
#include <QHash>
#include <QLineEdit>
#include <QPixmap>

namespace tav::ui {

// A QLineEdit for a display written many times a second with a few texts over and over (the
// player's step and measure): when a text is written its picture (the box over what its parent
// paints beneath it) is drawn as a plain line edit draws it, and kept; while a picture of the
// text is at hand the box paints as one copy of it and nothing beneath the box is painted. A box
// that can be edited, holds a selection or has the keyboard paints as a plain line edit, and so
// does any box after a change of its look (palette, font, style, size, state) until its next text.
// A change of what the parent paints beneath that is not a change of palette or style must call
// Forget. UI thread.
class CachedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CachedLineEdit(const QString& text, QWidget* parent = nullptr);

    // Drops the kept pictures.
    void Forget();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // After a new text or selection: the picture of the text, drawn when missing and keepable.
    void Prepare();
    QPixmap DrawPicture();

    QHash<QString, QPixmap> pictures_;
    bool drawing_ = false;
};

}  // namespace tav::ui
