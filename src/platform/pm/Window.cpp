// Window classes, creation and destruction, and the simple window attributes.
#include "platform/pm/Window.h"

#include <QApplication>
#include <QWidget>
#include <map>
#include <mutex>

#include "platform/pm/Dialog.h"
#include "platform/pm/Menu.h"
#include "platform/pm/detail/MessageQueue.h"
#include "platform/pm/detail/Widgets.h"

using namespace pm;

namespace {

struct WindowClass {
    PFNWP proc = nullptr;
    ULONG style = 0;
};

std::mutex classesLock;
// std::less<> lets FindClass search with a string_view without building a string.
std::map<std::string, WindowClass, std::less<>> classes;

std::optional<WindowClass> FindClass(std::string_view name) {
    std::lock_guard lock(classesLock);
    const auto found = classes.find(name);
    // Returns a copy, so the caller works with the class after the lock is released.
    return found == classes.end() ? std::nullopt : std::optional(found->second);
}

void SendDestroy(const WindowPtr& window) {
    // The parent hears WM_DESTROY before its children, while their records have not yet been
    // removed by WinDestroyWindow.
    CallWindowProc(*window, WM_DESTROY, nullptr, nullptr);
    // Walks a copy of the list, because a procedure may create or destroy children while it
    // handles the message. The lookup below skips those that have gone meanwhile.
    for (const HWND child : std::vector<HWND>(window->children)) {
        if (const WindowPtr record = FindWindow(child)) {
            SendDestroy(record);
        }
    }
}

}  // namespace

namespace pm {

const PredefinedClass* FindPredefinedClass(std::string_view className) {
    // The table is static, so the returned pointer stays valid for the rest of the program.
    static const std::pair<std::string_view, PredefinedClass> kClasses[] = {
        {WC_STATIC, {StaticProc, CreateStatic}},    {WC_BUTTON, {ButtonProc, CreateButton}},
        {WC_LISTBOX, {ListBoxProc, CreateListBox}}, {WC_NOTEBOOK, {NotebookProc, CreateNotebook}},
        {WC_MENU, {MenuProc, CreateMenu}},
    };
    for (const auto& [name, predefined] : kClasses) {
        if (name == className) {
            return &predefined;
        }
    }
    return nullptr;
}

}  // namespace pm

BOOL WinRegisterClass(HAB /*hab*/, std::string_view className, PFNWP procedure, ULONG classStyle,
                      ULONG /*windowDataBytes*/) {
    // The test for an empty name comes first because front() needs at least one character.
    if (className.empty() || className.front() == '#' || procedure == nullptr) {
        return FALSE;
    }
    std::lock_guard lock(classesLock);
    // Registering a name again replaces the class for later windows. Existing ones keep the
    // procedure that was copied into their record.
    classes[std::string(className)] = WindowClass{procedure, classStyle};
    return TRUE;
}

HWND WinCreateWindow(HWND parent, std::string_view className, std::string_view text, ULONG style,
                     LONG x, LONG y, LONG cx, LONG cy, HWND owner, HWND insertBehind, ULONG id,
                     void* controlData, void* presParams) {
    const std::shared_ptr<MessageQueue> queue = CurrentQueue();
    // A window needs the calling thread's message queue and has a widget, so both the queue and
    // the GUI thread are required.
    if (!queue || !OnGuiThread()) {
        return NULLHANDLE;
    }
    // Stays null for the desktop and the object window, which makes the new widget a top-level
    // one.
    QWidget* parentWidget = nullptr;
    if (parent != HWND_DESKTOP && parent != HWND_OBJECT) {
        const WindowPtr parentWindow = OwnWindow(parent);
        if (!parentWindow) {
            return NULLHANDLE;
        }
        parentWidget = parentWindow->widget;
    }
    // The record is filled before the widget is made, because the create functions read style and
    // text from it and may change it, as SS_AUTOSIZE does with the size.
    auto window = std::make_shared<WindowRecord>();
    window->parent = parent;
    window->owner = owner;
    window->id = id;
    window->style = style;
    window->className = std::string(className);
    window->text = std::string(text);
    window->hab = queue->AnchorBlock();
    window->queue = queue;
    window->x = x;
    window->y = y;
    window->cx = cx;
    window->cy = cy;
    window->controlData = controlData;

    // Predefined classes are searched first, so a registered class of the same name would not be
    // reached.
    if (const PredefinedClass* predefined = FindPredefinedClass(className)) {
        window->proc = predefined->proc;
        window->widget = predefined->create(*window, parentWidget);
    } else if (const std::optional<WindowClass> registered = FindClass(className)) {
        window->proc = registered->proc;
        window->widget = CreateClassWidget(*window, parentWidget);
    }
    // An unknown class and a create function that fails both end here. The window has not been
    // entered yet, so there is no handle to take back.
    if (window->widget == nullptr) {
        return NULLHANDLE;
    }
    // The handle exists and the widget is tagged before WM_CREATE is sent, so the procedure can
    // already use its window and create children in it.
    const HWND hwnd = EnterWindow(window, insertBehind);
    TagWidget(window->widget, hwnd);
    PlaceWindow(*window);
    window->widget->setEnabled((style & WS_DISABLED) == 0);

    // The fields run in the reverse order of this function's parameters; the initialiser is
    // positional and must follow it.
    CREATESTRUCT create{presParams, controlData, id,    insertBehind, owner,     cy,    cx,
                        y,          x,           style, text,         className, parent};
    // Any result but null refuses the creation. WinDestroyWindow then also clears away children
    // made so far, and the procedure receives WM_DESTROY.
    if (CallWindowProc(*window, WM_CREATE, controlData, &create) != nullptr) {
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }
    window->created = true;
    // The caller's data is kept only while the window is being created, so no pointer to it stays
    // behind in the record.
    window->controlData = nullptr;
    OrderFocusByPlace(*window);  // its WM_CREATE has made its children
    WidgetResized(*window);
    if (!window->placedByParent) {  // a notebook shows its page windows itself
        window->widget->setVisible((style & WS_VISIBLE) != 0);
    }
    return hwnd;
}

HWND WinCreateStdWindow(HWND parent, ULONG frameStyle, ULONG* frameFlags,
                        std::string_view clientClass, std::string_view title, ULONG clientStyle,
                        HMODULE resources, ULONG id, HWND* client) {
    // A null pointer counts as no flags, so neither menu nor client depends on it being given.
    const ULONG flags = frameFlags != nullptr ? *frameFlags : 0;
    const std::shared_ptr<MessageQueue> queue = CurrentQueue();
    if (!queue || !OnGuiThread() || parent != HWND_DESKTOP) {
        return NULLHANDLE;
    }
    auto frame = std::make_shared<WindowRecord>();
    frame->parent = parent;
    frame->id = id;
    // The frame starts hidden whatever the caller asked for and is shown at the very end, so it
    // does not appear half built.
    frame->style = frameStyle & ~WS_VISIBLE;
    frame->className = std::string(WC_FRAME);
    frame->text = std::string(title);
    frame->hab = queue->AnchorBlock();
    frame->queue = queue;
    frame->proc = FrameProc;
    frame->widget = CreateFrameWidget(*frame, flags);
    const HWND hwndFrame = EnterWindow(frame, HWND_TOP);
    TagWidget(frame->widget, hwndFrame);
    frame->created = true;

    // A failure here or at the client destroys the frame, and with it whatever it already holds,
    // so the caller gets either a complete window or NULLHANDLE.
    if ((flags & FCF_MENU) != 0 && WinLoadMenu(hwndFrame, resources, id) == NULLHANDLE) {
        WinDestroyWindow(hwndFrame);
        return NULLHANDLE;
    }
    HWND hwndClient = NULLHANDLE;
    if (!clientClass.empty()) {
        // The client is made with no size, as the frame is laid out only once menu and client both
        // exist.
        hwndClient = WinCreateWindow(hwndFrame, clientClass, "", clientStyle & ~WS_VISIBLE, 0, 0, 0,
                                     0, hwndFrame, HWND_BOTTOM, FID_CLIENT);
        if (hwndClient == NULLHANDLE) {
            WinDestroyWindow(hwndFrame);
            return NULLHANDLE;
        }
        // The frame is still hidden, so the client appears only together with it.
        FindWindow(hwndClient)->widget->setVisible(true);
    }
    LayOutFrame(*frame);
    // Written only on success; it receives NULLHANDLE when no client class was named.
    if (client != nullptr) {
        *client = hwndClient;
    }
    if ((frameStyle & WS_VISIBLE) != 0) {
        WinShowWindow(hwndFrame, TRUE);
    }
    return hwndFrame;
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM /*mp1*/, MPARAM /*mp2*/) {
    // The default answer to WM_CLOSE ends the message loop and does not destroy the window. A
    // procedure that only wants to close its own window must handle the message itself.
    if (msg == WM_CLOSE) {
        WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr);
    }
    return nullptr;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP procedure) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window || procedure == nullptr) {
        return nullptr;
    }
    // The old procedure is returned so that the new one can pass on what it does not handle. Null
    // means that nothing was replaced.
    const PFNWP old = window->proc;
    window->proc = procedure;
    return old;
}

BOOL WinDestroyWindow(HWND hwnd) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    // WM_DESTROY goes out while the tree is still registered, so the procedures can still query
    // their windows and children. Only then are the records removed, and the widgets last.
    SendDestroy(window);
    const std::vector<WindowPtr> removed = RemoveWindowTree(hwnd);
    for (const WindowPtr& gone : removed) {
        if (gone->endDialogLoop) {  // a dialog destroyed while it runs ends its loop
            // The result is set before the loop is told to end, so it is in place when the code
            // that waits for the loop reads it.
            gone->dialogResult = DID_ERROR;
            gone->endDialogLoop();
        }
    }
    // Can be empty when a procedure already destroyed the window while handling WM_DESTROY; the
    // widget must not be deleted twice.
    if (!removed.empty()) {
        DeleteWidget(*removed.front());  // takes the descendants' widgets with it
    }
    return TRUE;
}

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) {
    return FindWindow(hwnd) ? TRUE : FALSE;
}

BOOL WinShowWindow(HWND hwnd, BOOL show) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    // Showing a window also lifts an earlier WinEnableWindowUpdate(FALSE); otherwise it would be
    // visible but never painted.
    if (show && window->updatesOff) {
        window->updatesOff = false;
        window->widget->setUpdatesEnabled(true);
    }
    window->widget->setVisible(show != FALSE);
    if (show) {
        // The style bit follows the widget, because WinQueryWindowULong reports the style from the
        // record.
        window->style |= WS_VISIBLE;
    } else {
        window->style &= ~WS_VISIBLE;
    }
    return TRUE;
}

BOOL WinIsWindowVisible(HWND hwnd) {
    const WindowPtr window = OwnWindow(hwnd);
    // isVisible() is also false while a parent is hidden, so this can differ from the window's own
    // WS_VISIBLE bit. A window with updates off counts as not visible.
    return window && !window->updatesOff && window->widget->isVisible() ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL enable) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    window->widget->setEnabled(enable != FALSE);
    if (enable) {
        // The bit records what was asked for this window alone, whereas WinIsWindowEnabled asks
        // the widget, which is disabled along with its parent.
        window->style &= ~WS_DISABLED;
    } else {
        window->style |= WS_DISABLED;
    }
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    const WindowPtr window = OwnWindow(hwnd);
    return window && window->widget->isEnabled() ? TRUE : FALSE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    window->updatesOff = enable == FALSE;
    window->widget->setUpdatesEnabled(enable != FALSE);
    return TRUE;
}

BOOL WinSetWindowText(HWND hwnd, std::string_view text) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    // Stored before showText runs, since that function takes the text from the record. Controls
    // without one only keep it.
    window->text = std::string(text);
    if (window->showText) {
        window->showText(*window);
    }
    return TRUE;
}

std::string WinQueryWindowText(HWND hwnd) {
    const WindowPtr window = OwnWindow(hwnd);
    return window ? window->text : std::string();
}

LONG WinQueryWindowText(HWND hwnd, LONG bufferSize, char* buffer) {
    // A text too long for the buffer is cut at a whole character, so the result can be less than
    // WinQueryWindowTextLength.
    return CopyText(WinQueryWindowText(hwnd), bufferSize, buffer);
}

LONG WinQueryWindowTextLength(HWND hwnd) {
    // Counts bytes, not characters, and leaves out the closing zero: a buffer for the whole text
    // needs one byte more.
    return static_cast<LONG>(WinQueryWindowText(hwnd).size());
}

HWND WinWindowFromID(HWND parent, ULONG id) {
    const WindowPtr window = FindWindow(parent);
    if (!window) {
        return NULLHANDLE;
    }
    // Looks at direct children only, not deeper ones; when an id occurs twice, the first in the
    // list is returned.
    for (const HWND child : window->children) {
        const WindowPtr record = FindWindow(child);
        if (record && record->id == id) {
            return child;
        }
    }
    return NULLHANDLE;
}

HWND WinQueryWindow(HWND hwnd, LONG relation) {
    const WindowPtr window = FindWindow(hwnd);
    if (!window) {
        return NULLHANDLE;
    }
    switch (relation) {
        case QW_PARENT:
            return window->parent;
        case QW_OWNER:
            return window->owner;
        case QW_TOP:
            // The child list runs from top to bottom, so its front is the topmost window.
            return window->children.empty() ? NULLHANDLE : window->children.front();
        case QW_BOTTOM:
            return window->children.empty() ? NULLHANDLE : window->children.back();
        case QW_NEXT:
        case QW_PREV: {
            const WindowPtr parent = FindWindow(window->parent);
            if (!parent) {
                return NULLHANDLE;
            }
            const std::vector<HWND>& siblings = parent->children;
            const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
            if (relation == QW_NEXT) {
                // For siblings A, B, C the next of B is C, and C has none. The test for a missing
                // entry comes first, as end() cannot be advanced.
                return at == siblings.end() || at + 1 == siblings.end() ? NULLHANDLE : *(at + 1);
            }
            // The first sibling has none before it. The test for end() matters too: without it a
            // window missing from the list would be given the last sibling.
            return at == siblings.begin() || at == siblings.end() ? NULLHANDLE : *(at - 1);
        }
        default:
            return NULLHANDLE;
    }
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    const WindowPtr window = FindWindow(hwnd);
    if (!window) {
        return 0;
    }
    // An unknown index gives 0, which cannot be told apart from a stored 0.
    return index == QWL_STYLE ? window->style : index == QWL_USER ? window->user : 0;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value) {
    const WindowPtr window = OwnWindow(hwnd);
    // Only the user value can be set; the style is readable through the same index scheme but
    // changes through functions such as WinShowWindow.
    if (!window || index != QWL_USER) {
        return FALSE;
    }
    window->user = value;
    return TRUE;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    const WindowPtr window = FindWindow(hwnd);
    // The id is cut to its low 16 bits, so 0x12345 is returned as 0x2345.
    return window && index == QWS_ID ? static_cast<USHORT>(window->id) : 0;
}

void* WinQueryWindowPtr(HWND hwnd, LONG index) {
    const WindowPtr window = FindWindow(hwnd);
    return window && index == QWP_USER ? window->userPointer : nullptr;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* value) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window || index != QWP_USER) {
        return FALSE;
    }
    // Only the pointer is stored; the record does not take over what it points to.
    window->userPointer = value;
    return TRUE;
}

HWND WinQueryFocus(HWND /*desktop*/) {
    QWidget* focus = QApplication::focusWidget();
    // While no window of the program is active, Qt reports no focus widget. Each visible top-level
    // window still remembers its own, and the last one found is used.
    if (focus == nullptr && QApplication::activeWindow() == nullptr) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            focus = top->isVisible() && top->focusWidget() != nullptr ? top->focusWidget() : focus;
        }
    }
    // A control's own parts (a list's viewport) stand for the control.
    for (; focus != nullptr; focus = focus->parentWidget()) {
        if (const WindowPtr window = WindowOfWidget(focus)) {
            return window->hwnd;
        }
    }
    return NULLHANDLE;
}

BOOL WinSetFocus(HWND /*desktop*/, HWND hwnd) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    // In a window that is not active Qt only remembers the wish and gives the focus once it is
    // activated; WinQueryFocus finds it meanwhile through its search of the top-level windows.
    window->widget->setFocus(Qt::OtherFocusReason);
    return TRUE;
}
