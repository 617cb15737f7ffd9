// Hands a widget's Qt paint event to WinBeginPaint: while a PaintScope lives, WinBeginPaint for
// the window draws on the widget.
#pragma once

#include "platform/pm/Types.h"

class QWidget;
class QRect;

namespace pm {

class PaintScope {
  public:
    PaintScope(HWND hwnd, QWidget* widget, const QRect& updateRect);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
};

}  // namespace pm
