// SPDX-License-Identifier: GPL-3.0-or-later
// A line edit painted from kept pictures shows what a plain line edit shows, pixel for pixel,
// through texts shown again, a new palette and font, a selection, a disabled box and a resize.
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "ui/cached_line_edit.h"
#include "ui/tool_window_font.h"

using namespace tav::ui;

namespace {

// A window with a label beside the box, so that what lies beneath the box's corners matters.
struct Twin {
    // The window is the box's Qt parent and deletes it, so box is a plain pointer, valid only as
    // long as the window.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* box = nullptr;

    // The flag picks the class of the box and nothing else. A setting made for one twin only would
    // show up as a false difference.
    explicit Twin(bool cached) {
        window->resize(160, 40);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(200, 120, 40));
        window->setPalette(palette);
        box = cached ? new CachedLineEdit(QStringLiteral("0"), window.get())
                     : new QLineEdit(QStringLiteral("0"), window.get());
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignCenter);
        // Only one window can be active at a time, so a focused box could be drawn differently in
        // one twin.
        box->setFocusPolicy(Qt::NoFocus);
        box->setFont(DisplayFont(18));
        // The box ends at x 92 and y 30 inside a 160 by 40 window, which leaves the window's
        // colour visible on all four sides.
        box->setGeometry(40, 6, 52, 24);
        window->show();
    }
};

}  // namespace

class CachedLineEditTest : public QObject {
    Q_OBJECT

private slots:
    void showsWhatAPlainLineEditShows() {
        Twin cached(true), plain(false);
        QVERIFY(QTest::qWaitForWindowExposed(cached.window.get()));
        QVERIFY(QTest::qWaitForWindowExposed(plain.window.get()));
        // Runs the same change on both boxes, so that each comparison starts from equal states.
        auto both = [&](const std::function<void(QLineEdit*)>& change) {
            change(cached.box);
            change(plain.box);
        };
        auto compare = [&](const char* what) {
            // The whole window is grabbed, not just the box, so the background around it is
            // compared too. One common format keeps the comparison to the colours.
            const QImage a = cached.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage b = plain.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QVERIFY2(a == b, what);
        };
        compare("at the start");
        // "1" and "12" come back after other texts, so a picture kept from their first showing is
        // put to the test.
        for (const char* text : {"1", "12", "999", "1", "12", "0", "9999"}) {
            both([&](QLineEdit* b) { b->setText(QString::fromLatin1(text)); });
            // Painted from its picture, nothing beneath it.
            QVERIFY(cached.box->testAttribute(Qt::WA_OpaquePaintEvent));
            compare(text);
        }
        both([](QLineEdit* b) {
            QPalette palette = b->palette();
            palette.setColor(QPalette::Base, QColor(20, 60, 90));
            palette.setColor(QPalette::Text, QColor(250, 250, 180));
            b->setPalette(palette);
        });
        compare("new palette");
        // "12" was last shown in the old colours; a picture found by its text alone would bring
        // them back.
        both([](QLineEdit* b) { b->setText(QStringLiteral("12")); });
        compare("new palette, a text shown before");
        both([](QLineEdit* b) { b->setFont(DisplayFont(14)); });
        compare("new font");
        both([](QLineEdit* b) { b->setSelection(0, 1); });
        compare("a selection");
        both([](QLineEdit* b) { b->deselect(); });
        compare("selection gone");
        both([](QLineEdit* b) { b->setEnabled(false); });
        compare("disabled");
        // Enabled again first, so the resize is compared in the normal state.
        both([](QLineEdit* b) { b->setEnabled(true); });
        both([](QLineEdit* b) { b->resize(60, 26); });
        compare("resized");
        // Nothing is set on the boxes here: only the colour beneath them changes, and a kept
        // picture holding the old one would differ.
        QPalette window = cached.window->palette();
        window.setColor(QPalette::Window, QColor(30, 160, 90));
        cached.window->setPalette(window);
        plain.window->setPalette(window);
        compare("the window's palette");
    }
};

QTEST_MAIN(CachedLineEditTest)
#include "cached_line_edit_test.moc"
