/*
 * Holds the steps the notebook's pages share, from insertion to placing their controls. A page
 * window calls InsertNotebookPage from its WM_CREATE, so the notebook must be in the registry
 * before a page window is created.
 */
#include "ui/NotebookPages.h"

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"

ULONG InsertNotebookPage(HWND window, USHORT style, const char* tabText, const char* statusText) {
    const HWND notebook = Program().windows.notebook;
    const ULONG pageId =
        LONGFROMMR(WinSendMsg(notebook, BKM_INSERTPAGE, nullptr, MPFROM2SHORT(style, BKA_LAST)));
    if (tabText != nullptr) {
        WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(pageId), MPFROMP(tabText));
    }
    if (statusText != nullptr) {
        WinSendMsg(notebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(pageId), MPFROMP(statusText));
    }
    // This ties the window to the page; until then the inserted page has only its texts.
    WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(pageId),
               MPFROMLONG(static_cast<ULONG>(window)));
    return pageId;
}

RECTL NotebookPageRect() {
    const HWND notebook = Program().windows.notebook;
    RECTL rect{};
    WinQueryWindowRect(notebook, &rect);
    // TRUE asks for the page rectangle that belongs to a notebook rectangle; the message
    // overwrites the rectangle in place.
    WinSendMsg(notebook, BKM_CALCPAGERECT, MPFROMP(&rect), MPFROMLONG(TRUE));
    return rect;
}

HWND CreatePageChild(HWND page, std::string_view className, std::string_view text, ULONG style,
                     const WindowBox& box, ULONG id) {
    return WinCreateWindow(page, className, text, style, box.x, box.y, box.cx, box.cy, page,
                           HWND_TOP, id);
}

void PlacePageChild(HWND child, const WindowBox& box) {
    WinSetWindowPos(child, NULLHANDLE, box.x, box.y, box.cx, box.cy,
                    box.cx < 0 ? SWP_MOVE : SWP_MOVE | SWP_SIZE);
}

// The flag is set only after both steps succeeded, so a failed call leaves the page marked as
// missing and the next call tries again.
int EnsureResultPage(ResultPage& page, const char* className, PFNWP procedure, USHORT windowId) {
    if (page.exists) {
        return 1;
    }
    const WindowRegistry& windows = Program().windows;
    if (!WinRegisterClass(windows.anchorBlock, className, procedure, CS_SIZEREDRAW, 0)) {
        return 0;
    }
    if (WinCreateWindow(windows.notebook, className, "", 0, 0, 0, 0, 0, windows.notebook, HWND_TOP,
                        windowId) == NULLHANDLE) {
        return 0;
    }
    page.exists = true;
    return 1;
}
