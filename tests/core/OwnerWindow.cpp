/*
 * Sets up strings, anchor block, message queue and window in that order and takes the last three
 * down in reverse. The boxes come from the scripted presenter, whose requests Boxes() copies out.
 */
#include "OwnerWindow.h"

#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "resources/StringTable.h"

OwnerWindow::OwnerWindow() {
    RegisterProgramStrings();
    hab_ = WinInitialize(0);
    queue_ = WinCreateMsgQueue(hab_, 0);
    WinRegisterClass(hab_, "OwnerWindow", WinDefWindowProc, 0, 0);
    window_ =
        WinCreateWindow(HWND_DESKTOP, "OwnerWindow", "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 1);
}

OwnerWindow::~OwnerWindow() {
    WinDestroyWindow(window_);
    WinDestroyMsgQueue(queue_);
    WinTerminate(hab_);
}

std::vector<MessageBoxRequest> OwnerWindow::Boxes() const {
    std::vector<MessageBoxRequest> boxes;
    for (const RecordedBox& box : script_.Boxes()) {
        boxes.push_back(box.request);
    }
    return boxes;
}

bool OwnerWindow::QuitPosted() {
    QMSG message;
    bool quit = false;
    // Empties the whole queue, so other messages are lost and a second call does not find the same
    // quit again.
    while (WinPeekMsg(hab_, &message, NULLHANDLE, 0, 0, PM_REMOVE)) {
        quit = quit || (message.msg == WM_QUIT && message.hwnd == window_);
    }
    return quit;
}
