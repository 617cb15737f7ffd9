#include "ui/OptionsPages.h"

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/ProgramState.h"

namespace {

// Inserts the page at the end of the notebook with its texts and associates the window with it;
// returns the page id.
ULONG InsertOptionsPage(HWND window, USHORT style, const char* tabText, const char* statusText) {
    const HWND notebook = Program().windows.notebook;
    const ULONG pageId =
        LONGFROMMR(WinSendMsg(notebook, BKM_INSERTPAGE, nullptr, MPFROM2SHORT(style, BKA_LAST)));
    if (tabText != nullptr) {
        WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(pageId), MPFROMP(tabText));
    }
    WinSendMsg(notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(pageId), MPFROMP(statusText));
    WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId),
               MPFROMLONG(static_cast<ULONG>(window)));
    return pageId;
}

}  // namespace

MRESULT Options1WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        Program().windows.optionsPage1Id =
            InsertOptionsPage(window, BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, "Optionen",
                              "Optionen Seite 1 von 2");
        return nullptr;
    }
    return WinDefWindowProc(window, msg, mp1, mp2);
}

MRESULT Options2WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE) {
        Program().windows.optionsPage2Id = InsertOptionsPage(
            window, BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, nullptr, "Optionen Seite 2 von 2");
        return nullptr;
    }
    return WinDefWindowProc(window, msg, mp1, mp2);
}
