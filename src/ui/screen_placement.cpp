// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping restored windows reachable, and fitted, on the screens there are.
#include "ui/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdint>

namespace tav::ui {
namespace {

// Far positions are brought near first so a rectangle's edges cannot overflow.
constexpr int Far = 1 << 24;

QPoint Near(QPoint p) { return {std::clamp(p.x(), -Far, Far), std::clamp(p.y(), -Far, Far)}; }
QSize Near(QSize s) { return {std::clamp(s.width(), 0, Far), std::clamp(s.height(), 0, Far)}; }

// The frame guessed for platforms whose window manager decorates: a title bar and thin
// borders, on the large side so a window fitted with it is not pushed past the screen.
constexpr QMargins DecoratedFrame(8, 40, 8, 8);
// A view picture never smaller than this (an 8K screen's height), so a window on a tiny or
// unknown screen, or a test window as tall as a 4K screen, still paints whole.
constexpr int MinBufferSide = 4320;

}  // namespace

QPoint PlaceOnSomeScreen(int left, int top, QSize size) {
    const QRect wanted(Near(QPoint(left, top)), Near(size));
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](const QScreen* s) {
        return s->availableGeometry().intersects(wanted);
    });
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (onScreen || primary == nullptr) return {left, top};
    const QRect area = primary->availableGeometry();
    return {std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - size.width())),
            std::clamp(top, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()))};
}

QRect FitIntoArea(QPoint corner, QSize size, QSize minimum, QMargins frame, QRect area) {
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const QSize low = Near(minimum);
    const QSize wanted = Near(size);
    const int w = std::max(std::min(wanted.width(), area.width() - frameWidth), low.width());
    const int h = std::max(std::min(wanted.height(), area.height() - frameHeight), low.height());
    const QPoint at = Near(corner);
    // The outer rectangle inside the area; when it is larger, its top-left edge shows.
    const int x = std::max(std::min(at.x(), area.right() + 1 - (w + frameWidth)), area.left());
    const int y = std::max(std::min(at.y(), area.bottom() + 1 - (h + frameHeight)), area.top());
    return {QPoint(x, y), QSize(w, h)};
}

QScreen* ScreenForWindow(QPoint corner, QSize size) {
    const QPoint at = Near(corner);
    if (QScreen* s = QGuiApplication::screenAt(at)) return s;
    const QRect wanted(at, Near(size));
    QScreen* best = nullptr;
    std::int64_t bestArea = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect overlap = s->geometry().intersected(wanted);
        const std::int64_t a = overlap.isEmpty() ? 0 : std::int64_t{overlap.width()} * overlap.height();
        if (a > bestArea) {
            bestArea = a;
            best = s;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

QMargins LikelyWindowFrame() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return {};
    return DecoratedFrame;
}

QSize ViewBufferLimit() {
    QRect desktop;
    for (const QScreen* s : QGuiApplication::screens()) desktop |= s->geometry();
    return {std::max(2 * desktop.width(), MinBufferSide), std::max(2 * desktop.height(), MinBufferSide)};
}

}  // namespace tav::ui
