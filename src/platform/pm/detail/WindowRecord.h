// The table behind HWND: one record per window. Records are made, changed and removed on the GUI
// thread; other threads only look them up (under the table's lock) for the immutable fields:
// anchor block and queue.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pm/Types.h"

class QWidget;

namespace pm {

class MessageQueue;

struct WindowRecord {
    HWND hwnd = NULLHANDLE;
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    ULONG id = 0;
    ULONG style = 0;
    std::string className;
    std::string text;
    PFNWP proc = nullptr;
    QWidget* widget = nullptr;  // owned by its Qt parent, or by the record for top-level windows
    HAB hab = 0;
    std::shared_ptr<MessageQueue> queue;
    std::vector<HWND> children;  // z-order, topmost first

    // PM geometry as last set; the parent converts it on each of its own size changes, unless
    // the parent places the window itself (frame client and menu, notebook pages).
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;
    bool placedByParent = false;
    void* controlData = nullptr;  // WinCreateWindow's control data, for the widget's creation
    bool created = false;         // WM_CREATE has returned: from then on size changes send WM_SIZE
    LONG reportedCx = -1;         // the size last reported by WM_SIZE
    LONG reportedCy = -1;

    bool updatesOff = false;
    ULONG user = 0;
    void* userPointer = nullptr;
    int busy = 0;  // > 0 while a Qt event handler of the widget runs the procedure

    // Shows `text` in the widget; set by controls whose widget displays it.
    std::function<void(WindowRecord&)> showText;
    // Dialogs: the dismissal and the way to end the running modal loop.
    bool dismissed = false;
    ULONG dialogResult = 0;
    std::function<void()> endDialogLoop;
};

using WindowPtr = std::shared_ptr<WindowRecord>;

// Enters the record (it gets its handle) and links it under its parent at the given z-order.
HWND EnterWindow(const WindowPtr& record, HWND insertBehind);
// Removes the record and its descendants from the table; returns them, the window first.
std::vector<WindowPtr> RemoveWindowTree(HWND hwnd);
WindowPtr FindWindow(HWND hwnd);
// The record when the calling thread owns the window (and so may change it), else null.
WindowPtr OwnWindow(HWND hwnd);
// The windows of the anchor block that have no window parent (top-level windows).
std::vector<HWND> TopLevelWindows(HAB hab);
// The record of a widget made by the window layer, or null.
WindowPtr WindowOfWidget(const QWidget* widget);
void TagWidget(QWidget* widget, HWND hwnd);

// Calls the window procedure; counts the nesting of procedures on the thread, which decides
// whether a nested loop dispatches posted messages (see MessageQueue.cpp).
MRESULT CallWindowProc(const WindowRecord& window, ULONG msg, MPARAM mp1, MPARAM mp2);

// Keeps a widget from being deleted while one of its own Qt event handlers runs a procedure.
class BusyScope {
  public:
    explicit BusyScope(WindowRecord& window) : window_(window) { ++window_.busy; }
    ~BusyScope() { --window_.busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    WindowRecord& window_;
};

}  // namespace pm
