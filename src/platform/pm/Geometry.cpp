// PM coordinates (origin bottom left of the parent, y upwards) over Qt's (top left, y down).
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/pm/Window.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {

// The height against which y is flipped: the parent widget's, or the whole primary screen's for a
// top-level window. Without a screen it is 0.
int ParentHeight(const WindowRecord& window) {
    if (window.widget != nullptr && window.widget->parentWidget() != nullptr) {
        return window.widget->parentWidget()->height();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().height() : 0;
}

void PlaceWindow(WindowRecord& window) {
    QWidget* widget = window.widget;
    if (widget->isWindow() && (window.cx <= 0 || window.cy <= 0)) {
        return;  // a top-level window without a size yet
    }
    const QSize before = widget->size();
    // Qt wants the top edge, PM gives the bottom one: in a parent 480 high, a window with y = 10
    // and cy = 30 gets the Qt top 480 - 10 - 30 = 440.
    widget->setGeometry(window.x, ParentHeight(window) - window.y - window.cy,
                        std::max<LONG>(window.cx, 0), std::max<LONG>(window.cy, 0));
    // A mere move changes nothing for the children. Before creation is complete the call still
    // places them, but sends no WM_SIZE. Qt holds back the resize event of a hidden widget, so the
    // change is passed on here.
    if (widget->size() != before || !window.created) {
        WidgetResized(window);
    }
}

void SetWindowGeometry(WindowRecord& window, LONG x, LONG y, LONG cx, LONG cy) {
    window.x = x;
    window.y = y;
    window.cx = cx;
    window.cy = cy;
    PlaceWindow(window);
}

void WidgetResized(WindowRecord& window) {
    // Children hang on the bottom edge, so each moves in Qt's terms when the height changes: if
    // the parent grows from 480 to 500, a child at Qt top 440 has to go to 460 to keep its y.
    for (const HWND child : window.children) {
        const WindowPtr record = FindWindow(child);
        if (record && !record->placedByParent) {
            PlaceWindow(*record);
        }
    }
    const LONG cx = window.widget->width();
    const LONG cy = window.widget->height();
    // The same size can be announced twice, by PlaceWindow and by Qt's resize event; comparing
    // with the last reported size keeps it to one WM_SIZE.
    if (!window.created || (cx == window.reportedCx && cy == window.reportedCy)) {
        return;
    }
    const MPARAM before = MPFROM2SHORT(static_cast<USHORT>(std::max<LONG>(window.reportedCx, 0)),
                                       static_cast<USHORT>(std::max<LONG>(window.reportedCy, 0)));
    // Stored before the call, because the procedure may resize the window again and that nested
    // call has to compare with this size.
    window.reportedCx = cx;
    window.reportedCy = cy;
    CallWindowProc(window, WM_SIZE, before,
                   MPFROM2SHORT(static_cast<USHORT>(cx), static_cast<USHORT>(cy)));
}

void OrderFocusByPlace(WindowRecord& window) {
    std::vector<QWidget*> focusable;
    for (const HWND child : window.children) {
        const WindowPtr record = FindWindow(child);
        if (record && record->widget != nullptr && record->widget->focusPolicy() != Qt::NoFocus) {
            focusable.push_back(record->widget);
        }
    }
    // Reading order: by Qt's y, which grows downwards, then from left to right. Children at the
    // same spot keep their order in the list.
    std::stable_sort(focusable.begin(), focusable.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (std::size_t i = 1; i < focusable.size(); ++i) {
        QWidget::setTabOrder(focusable[i - 1], focusable[i]);
    }
}

// The record loses its widget first, so code that runs during the teardown finds null instead of a
// dying widget. Detaching it from its parent matters for the delayed case: a parent deleted
// meanwhile would otherwise take the widget with it while its handler still runs.
void DeleteWidget(WindowRecord& window) {
    QWidget* widget = window.widget;
    window.widget = nullptr;
    widget->hide();
    widget->setParent(nullptr);
    if (window.busy > 0) {
        widget->deleteLater();  // its own event handler is still on the stack
    } else {
        delete widget;
    }
}

}  // namespace pm

using namespace pm;

BOOL WinSetWindowPos(HWND hwnd, HWND insertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG flags) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    // Only the flagged pair is overwritten. PlaceWindow uses all four values, so a pure resize
    // keeps the bottom left corner and moves Qt's top edge.
    if ((flags & SWP_MOVE) != 0) {
        window->x = x;
        window->y = y;
    }
    if ((flags & SWP_SIZE) != 0) {
        window->cx = cx;
        window->cy = cy;
    }
    if ((flags & (SWP_MOVE | SWP_SIZE)) != 0) {
        PlaceWindow(*window);
    }
    if ((flags & SWP_ZORDER) != 0 && insertBehind == HWND_BOTTOM) {
        window->widget->lower();
    } else if ((flags & SWP_ZORDER) != 0) {
        window->widget->raise();
    }
    // At most one state applies: minimize wins over maximize, and maximize over restore. Likewise
    // show wins over hide below.
    if ((flags & SWP_MINIMIZE) != 0) {
        window->widget->showMinimized();
    } else if ((flags & SWP_MAXIMIZE) != 0) {
        window->widget->showMaximized();
    } else if ((flags & SWP_RESTORE) != 0) {
        window->widget->showNormal();
    }
    if ((flags & SWP_SHOW) != 0) {
        WinShowWindow(hwnd, TRUE);
    } else if ((flags & SWP_HIDE) != 0) {
        WinShowWindow(hwnd, FALSE);
    }
    if ((flags & SWP_ACTIVATE) != 0) {
        // Activation concerns the top-level window, even when hwnd is a control inside it.
        window->widget->window()->raise();
        window->widget->window()->activateWindow();
    }
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* position) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window || position == nullptr) {
        return FALSE;
    }
    // Read from the widget, not from the stored x and y, so a move or resize by the user is
    // included. The flip is undone the same way: 480 - 440 - 30 gives y = 10 again.
    const QRect geometry = window->widget->geometry();
    *position = SWP{};
    position->hwnd = hwnd;
    position->x = geometry.x();
    position->y = ParentHeight(*window) - geometry.y() - geometry.height();
    position->cx = geometry.width();
    position->cy = geometry.height();
    return TRUE;
}

// In the window's own coordinates, so the bottom left corner is 0, 0 wherever the window stands.
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window || rect == nullptr) {
        return FALSE;
    }
    *rect = RECTL{0, 0, window->widget->width(), window->widget->height()};
    return TRUE;
}
