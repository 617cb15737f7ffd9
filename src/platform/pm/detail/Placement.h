// Where a secondary top-level window (the help window) opens: beside its owner's window, as a
// help viewer does, so that both can be read at once; over the owner, below its title and menu,
// when the screen has no room at either side. Never at the desktop's origin over the owner's menu.
#pragma once

#include <QRect>

namespace pm {

// The rectangle for a window of `size` next to `owner` on `screen` (all in screen pixels):
// right of the owner when it fits, else left of it, else over it, shifted in by `inset` from its
// top left corner; always inside the screen as far as the size allows.
QRect PlaceBeside(const QRect& owner, const QSize& size, const QRect& screen, int inset);

}  // namespace pm
