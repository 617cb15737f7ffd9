#include "platform/pm/detail/Placement.h"

#include <algorithm>

namespace pm {
namespace {

constexpr int kGap = 8;

// Moves the rectangle inside the screen, keeping its top left corner on it when it is larger.
QRect KeepOnScreen(QRect placed, const QRect& screen) {
    placed.moveLeft(
        std::max(screen.left(), std::min(placed.left(), screen.right() + 1 - placed.width())));
    placed.moveTop(
        std::max(screen.top(), std::min(placed.top(), screen.bottom() + 1 - placed.height())));
    return placed;
}

}  // namespace

QRect PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen, int inset) {
    QRect placed(QPoint(0, owner.top()), size);
    if (owner.right() + kGap + size.width() <= screen.right() + 1) {
        placed.moveLeft(owner.right() + 1 + kGap);
    } else if (owner.left() - kGap - size.width() >= screen.left()) {
        placed.moveLeft(owner.left() - kGap - size.width());
    } else {
        placed.moveTopLeft(owner.topLeft() + QPoint(inset, inset));
    }
    return KeepOnScreen(placed, screen);
}

}  // namespace pm
