/*
 * Builds the two result pages from one set of functions, steered by a constant ResultPageKind for
 * each. EnsureFilePage and EnsureConfigPage pass the class name, window ID and procedure of their
 * kind to EnsureResultPage. When a window of such a class is created, WM_CREATE leads through
 * ResultPageProc to CreatePage, which inserts the notebook page and makes the controls; WM_SIZE
 * lays them out again by the same calculation. The page ID and list handle end up in the window
 * registry of Program(), where the functions that fill, count or remove find them.
 */
#include "ui/ResultPages.h"

#include <string_view>

#include "core/Notifications.h"
#include "platform/dos/FileOps.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/NotebookPages.h"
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
    // Names the page's slot in the registry, not its address, so the constants hold no handles and
    // the slot is looked up in Program() at each use.
    ResultPage WindowRegistry::*page;
    bool countsLine;  // a line of counts above the list
};

const ResultPageKind kFilePage{"nbDateiClass",
                               ID_PAGE_FILES,
                               "Dateisystem",
                               ID_FILE_GROUP,
                               "Änderungen am Dateisystem",
                               ID_FILE_LIST,
                               FilePageWndProc,
                               &WindowRegistry::filePage,
                               true};
const ResultPageKind kConfigPage{"nbConfigClass",
                                 ID_PAGE_CONFIG,
                                 "Config.Sys",
                                 ID_CONFIG_GROUP,
                                 "Änderungen an Config.sys",
                                 ID_CONFIG_LIST,
                                 ConfigPageWndProc,
                                 &WindowRegistry::configPage,
                                 false};

struct ResultPageLayout {
    WindowBox group;
    WindowBox list;
    WindowBox counts;
};

// The line of counts takes a line of the list's height at its top.
ResultPageLayout LayOutResultPage(LONG width, LONG height, bool countsLine) {
    // With an em height of 12 the line is 20 high. A page of 400 by 300 then has a list 220 high,
    // from 20 to 240, and the counts from 240 to 260. Without counts the list itself reaches 260.
    const LONG line = countsLine ? Program().fontMetrics.lEmHeight + 8 : 0;
    return {{10, 10, width - 30, height - 30},
            {20, 20, width - 50, height - 60 - line},
            {20, height - 40 - line, width - 50, line}};
}

void CreatePage(const ResultPageKind& kind, HWND window) {
    ResultPage& page = Program().windows.*kind.page;
    // The ID is kept because the notebook needs it later to delete this page.
    page.pageId = InsertNotebookPage(window, BKA_MAJOR | BKA_AUTOPAGESIZE, kind.tabText);
    const RECTL rect = NotebookPageRect();
    const ResultPageLayout layout =
        LayOutResultPage(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom, kind.countsLine);
    CreatePageChild(window, WC_STATIC, kind.groupText, WS_VISIBLE | SS_GROUPBOX, layout.group,
                    kind.groupId);
    if (kind.countsLine) {
        // The registry has a single slot for the counts, so only one kind may set countsLine; a
        // second one would overwrite the handle.
        Program().windows.fileCounts = CreatePageChild(window, WC_STATIC, "", WS_VISIBLE | SS_TEXT,
                                                       layout.counts, ID_FILE_COUNTS);
    }
    // Multiple selection lets the user mark several entries, which are then walked one after the
    // other through LM_QUERYSELECTION.
    page.list = CreatePageChild(window, WC_LISTBOX, "", WS_VISIBLE | LS_MULTIPLESEL | LS_HORZSCROLL,
                                layout.list, kind.listId);
}

MRESULT ResultPageProc(const ResultPageKind& kind, HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreatePage(kind, window);
            return nullptr;
        case WM_SIZE: {  // the page follows the notebook when the window is resized
            // mp2 carries the new width in its low half and the new height in its high half. The
            // controls are found by their IDs under this window, so each ID must match the one
            // given in CreatePage.
            const ResultPageLayout layout =
                LayOutResultPage(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2), kind.countsLine);
            PlacePageChild(WinWindowFromID(window, kind.groupId), layout.group);
            PlacePageChild(WinWindowFromID(window, kind.listId), layout.list);
            if (kind.countsLine) {
                PlacePageChild(WinWindowFromID(window, ID_FILE_COUNTS), layout.counts);
            }
            return nullptr;
        }
        case WM_CONTROL:
            return nullptr;  // the lists' notifications have no effect
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}

int EnsurePage(const ResultPageKind& kind) {
    return EnsureResultPage(Program().windows.*kind.page, kind.className, kind.procedure,
                            kind.pageWindowId);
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

void AppendListLine(HWND list, const char* text) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(LIT_END), MPFROMP(text));
}

void AppendChangeLine(HWND list, const std::string& text) {
    // The position is needed to mark the line afterwards; a negative value means that the line was
    // not inserted.
    const auto index = static_cast<LONG>(
        LONGFROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(LIT_END), MPFROMP(text.c_str()))));
    // Only the part behind the prefix is a path: "neu : C:\\TEST" is looked up as "C:\\TEST". The
    // prefixes must therefore be the ones the line was built with.
    std::string_view path = text;
    if (path.starts_with(kNewEntryPrefix)) {
        path.remove_prefix(kNewEntryPrefix.size());
    } else if (path.starts_with(kChangedEntryPrefix)) {
        path.remove_prefix(kChangedEntryPrefix.size());
    } else {
        return;  // removed: nothing there to tell
    }
    FILESTATUS3 status;
    // An entry that can no longer be queried keeps its line but gets no mark. The directory bit is
    // tested alone because other attributes may be set with it.
    if (index >= 0 && DosQueryPathInfo(path, FIL_STANDARD, &status) == NO_ERROR) {
        WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(static_cast<ULONG>(index)),
                   MPFROMLONG((status.attrFile & FILE_DIRECTORY) != 0 ? LIH_FOLDER : LIH_FILE));
    }
}
