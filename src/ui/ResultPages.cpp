#include "ui/ResultPages.h"

#include <string>
#include <string_view>

#include "core/WorkFiles.h"
#include "platform/dos/Files.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/FileChanges.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

// The two pages are built alike and differ only in these values.
struct ResultPageKind {
    const char* className;
    USHORT pageWindowId;
    const char* tabText;
    USHORT groupId;
    const char* groupText;
    USHORT listId;
    PFNWP procedure;
    ResultPage WindowRegistry::*page;
};

const ResultPageKind kFilePage{"nbDateiClass",
                               ID_PAGE_FILES,
                               "Dateisystem",
                               ID_FILE_GROUP,
                               "Änderungen am Dateisystem",
                               ID_FILE_LIST,
                               FilePageWndProc,
                               &WindowRegistry::filePage};
const ResultPageKind kConfigPage{"nbConfigClass",
                                 ID_PAGE_CONFIG,
                                 "Config.Sys",
                                 ID_CONFIG_GROUP,
                                 "Änderungen an Config.sys",
                                 ID_CONFIG_LIST,
                                 ConfigPageWndProc,
                                 &WindowRegistry::configPage};

int EnsurePage(const ResultPageKind& kind) {
    WindowRegistry& windows = Program().windows;
    ResultPage& page = windows.*kind.page;
    if (page.exists) {
        return 1;
    }
    if (!WinRegisterClass(windows.anchorBlock, kind.className, kind.procedure, CS_SIZEREDRAW, 0)) {
        return 0;
    }
    if (WinCreateWindow(windows.notebook, kind.className, "", 0, 0, 0, 0, 0, windows.notebook,
                        HWND_TOP, kind.pageWindowId) == NULLHANDLE) {
        return 0;
    }
    page.exists = true;
    return 1;
}

void CreatePage(const ResultPageKind& kind, HWND window) {
    WindowRegistry& windows = Program().windows;
    ResultPage& page = windows.*kind.page;
    const HWND notebook = windows.notebook;
    page.pageId = LONGFROMMR(WinSendMsg(notebook, BKM_INSERTPAGE, nullptr,
                                        MPFROM2SHORT(BKA_MAJOR | BKA_AUTOPAGESIZE, BKA_LAST)));
    WinSendMsg(notebook, BKM_SETTABTEXT, MPFROMLONG(page.pageId), MPFROMP(kind.tabText));
    WinSendMsg(notebook, BKM_SETPAGEWINDOWHWND, MPFROMLONG(page.pageId),
               MPFROMLONG(static_cast<ULONG>(window)));
    RECTL rect;
    WinQueryWindowRect(notebook, &rect);
    WinSendMsg(notebook, BKM_CALCPAGERECT, MPFROMP(&rect), MPFROMLONG(TRUE));
    const LONG width = rect.xRight - rect.xLeft;
    const LONG height = rect.yTop - rect.yBottom;
    WinCreateWindow(window, WC_STATIC, kind.groupText, WS_VISIBLE | SS_GROUPBOX, 10, 10, width - 30,
                    height - 30, window, HWND_TOP, kind.groupId);
    page.list = WinCreateWindow(window, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL | LS_HORZSCROLL,
                                20, 20, width - 50, height - 60, window, HWND_TOP, kind.listId);
}

MRESULT ResultPageProc(const ResultPageKind& kind, HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreatePage(kind, window);
            return nullptr;
        case WM_CONTROL:
            return nullptr;  // the lists' notifications have no effect
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}

}  // namespace

int EnsureFilePage() {
    return EnsurePage(kFilePage);
}

int EnsureConfigPage() {
    return EnsurePage(kConfigPage);
}

MRESULT FilePageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ResultPageProc(kFilePage, window, msg, mp1, mp2);
}

MRESULT ConfigPageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return ResultPageProc(kConfigPage, window, msg, mp1, mp2);
}

void LoadConfigChanges() {
    EnsureConfigPage();
    const std::string path = WorkFilePath(Program().programDirectory, kConfigChangesFile);
    HFILE handle = 0;
    ULONG action = 0;
    if (DosOpen(path, &handle, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY) != NO_ERROR) {
        return;
    }
    std::string data;
    {
        const ClosingFile file(handle);
        data = ReadToEnd(file.get());
    }
    const HWND list = Program().windows.configPage.list;
    std::string_view rest = data;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string line(rest.substr(0, end));
        if (!line.empty()) {
            AppendListLine(list, line.c_str());
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}

void AppendListLine(HWND list, const char* text) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(text));
}
