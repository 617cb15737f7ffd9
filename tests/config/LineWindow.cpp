/*
 * Records what is sent to a window and shown in message boxes. The constructor ties an object
 * window to the recorder and installs its own presenter, the window procedure stores each
 * WMU_ADD_LINE, and the destructor puts the earlier presenter back first.
 */
#include "LineWindow.h"

#include "core/Notifications.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "resources/StringTable.h"

MRESULT LineWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* owner = static_cast<LineWindow*>(WinQueryWindowPtr(hwnd, QWP_USER));
    // The pointer is still null for messages sent while the window is being created.
    if (owner == nullptr || msg != WMU_ADD_LINE) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    // The text is copied, so the sender may free it after the call.
    owner->lines_.push_back({SHORT1FROMMP(mp1), static_cast<const char*>(PVOIDFROMMP(mp2))});
    return nullptr;
}

LineWindow::LineWindow() {
    RegisterProgramStrings();
    hab_ = WinInitialize(0);
    queue_ = WinCreateMsgQueue(hab_, 0);
    WinRegisterClass(hab_, "ConfigLineWindow", LineWindowProc, 0, 0);
    window_ = WinCreateWindow(HWND_OBJECT, "ConfigLineWindow", "", 0, 0, 0, 0, 0, NULLHANDLE,
                              HWND_BOTTOM, 0);
    WinSetWindowPtr(window_, QWP_USER, this);
    // The comparison runs on this thread, so its boxes come from here too.
    previousPresenter_ = WinSetMessageBoxPresenter([this](const MessageBoxRequest& request) {
        boxes_.push_back(request);
        return MBID_OK;
    });
}

LineWindow::~LineWindow() {
    WinSetMessageBoxPresenter(previousPresenter_);
    WinDestroyWindow(window_);
    WinDestroyMsgQueue(queue_);
    WinTerminate(hab_);
}
