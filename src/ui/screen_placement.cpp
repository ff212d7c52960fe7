// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping restored windows reachable on the screens there are.
#include "ui/screen_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>

namespace tav::ui {

QPoint PlaceOnSomeScreen(int left, int top, QSize size) {
    // Far positions are brought near first so the rectangle's edges cannot overflow.
    constexpr int Far = 1 << 24;
    const QRect wanted(QPoint(std::clamp(left, -Far, Far), std::clamp(top, -Far, Far)), size);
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

}  // namespace tav::ui
