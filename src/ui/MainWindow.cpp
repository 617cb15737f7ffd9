/*
 * Turns window messages into actions, status texts and list lines. ClientWndProc switches on the
 * message and passes WM_COMMAND on to Command, which switches on the command id; what neither
 * knows goes to WinDefWindowProc. Workflows are started from Command, and their ends come back to
 * ClientWndProc as WMU_ messages, which write the status lines and switch the actions on again.
 * The window handles come from the shared registry, not from the window parameter, because the
 * main page's messages pass through here too.
 */
#include "ui/MainWindow.h"

#include "platform/pm/Dialog.h"
#include "platform/pm/Help.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Paint.h"
#include "platform/pm/Window.h"
#include "ui/ActionControls.h"
#include "ui/Main.h"
#include "ui/Notebook.h"
#include "ui/ProductInfo.h"
#include "ui/ProfilePage.h"
#include "ui/ProgramState.h"
#include "ui/RestorePage.h"
#include "ui/ResultFiles.h"
#include "ui/ResultPages.h"
#include "ui/WindowSurface.h"
#include "workflows/DeleteProgram.h"
#include "workflows/FindChanges.h"
#include "workflows/SaveSystem.h"

namespace {

// The rectangle is the main client's even when the main page is being painted. The presentation
// space from WinBeginPaint clips drawing to the region that needs it, so a larger rectangle does
// no harm.
void Paint(HWND window) {
    const HPS hps = WinBeginPaint(window, 0, nullptr);
    RECTL rect;
    WinQueryWindowRect(Program().windows.mainClient, &rect);
    WinFillRect(hps, &rect, CLR_PALEGRAY);
    WinEndPaint(hps);
}

// Without a help instance the help commands do nothing.
void SendToHelp(ULONG msg, MPARAM mp1) {
    const HWND help = Program().windows.helpInstance;
    if (help != NULLHANDLE) {
        WinSendMsg(help, msg, mp1, nullptr);
    }
}

// Only a cast: the sender's text must still exist when the message is handled, which matters for a
// posted message.
const char* TextOf(MPARAM mp) {
    return static_cast<const char*>(PVOIDFROMMP(mp));
}

// The menu items and the push-buttons arrive alike, with their id in the low half of mp1, so an
// action's two ids share one branch. The window is the one that received the command and is handed
// on to the workflows and the dialog.
MRESULT Command(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowRegistry& windows = Program().windows;
    switch (SHORT1FROMMP(mp1)) {
        case IDM_EXIT:
            WinPostMsg(NULLHANDLE, WM_QUIT, nullptr, nullptr);  // the thread's own queue
            return nullptr;
        case IDM_DELETE_PROGRAM:
        case IDB_DELETE_PROGRAM:
            // While a delete's worker runs, its push-button is its "Abbruch".
            if (!StopDeleteProgram()) {
                DeleteProgram(MainWindowSurface(), window);
            }
            return nullptr;
        case IDM_FIND_CHANGES:
        case IDB_FIND_CHANGES:
            FindChanges(MainWindowSurface(), window);
            return nullptr;
        case IDM_SAVE_SYSTEM:
        case IDB_SAVE_SYSTEM:
            SaveSystem(MainWindowSurface(), window);
            return nullptr;
        case IDM_RESTORE:
            ShowRestorePage();
            return nullptr;
        case IDM_PRODUCT_INFO:
            WinDlgBox(HWND_DESKTOP, window, ProductInfoDlgProc, 0, IDD_PRODUCT_INFO, nullptr);
            return nullptr;
        case IDM_HELP_INDEX:
            SendToHelp(HM_HELP_INDEX, nullptr);
            return nullptr;
        // With a null mp1 the help manager shows its own text on how to use help. The next case
        // gives a panel number instead; mp2 stays null in both, which marks mp1 as a resource id
        // and not a panel name.
        case IDM_HELP_USING:
            SendToHelp(HM_DISPLAY_HELP, nullptr);
            return nullptr;
        case IDM_HELP_PROCEDURE:
            SendToHelp(HM_DISPLAY_HELP, MPFROMSHORT(HP_PROCEDURE));
            return nullptr;
        case IDM_HELP_CONTENTS:
            SendToHelp(HM_HELP_CONTENTS, nullptr);
            return nullptr;
        // This and the next id carry a text pointer in mp2, where an ordinary WM_COMMAND has the
        // source of the command.
        case CMD_STATUS_TEXT:
            ShowStatusText(windows.statusLine1, TextOf(mp2));
            return nullptr;
        case CMD_DETAIL_TEXT:
            ShowStatusText(windows.statusLine2, TextOf(mp2));
            return nullptr;
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}

// Changed files and configuration entries have different append functions, so the list id picks
// the function as well as the list. A line for another id is dropped.
void AddLine(USHORT listId, const char* text) {
    const WindowRegistry& windows = Program().windows;
    if (listId == ID_FILE_LIST) {
        AppendChangeLine(windows.filePage.list, text);
    } else if (listId == ID_CONFIG_LIST) {
        AppendListLine(windows.configPage.list, text);
    }
}

}  // namespace

MRESULT ClientWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowRegistry& windows = Program().windows;
    switch (msg) {
        case WM_CREATE:
            return nullptr;
        case WM_PAINT:
            Paint(window);
            return nullptr;
        case WM_SIZE: {  // the notebook follows the window's size
            const WindowBox box = NotebookBox(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
            WinSetWindowPos(windows.notebook, NULLHANDLE, box.x, box.y, box.cx, box.cy,
                            SWP_MOVE | SWP_SIZE);
            return nullptr;
        }
        case WM_ERASEBACKGROUND:
            return MRFROMLONG(TRUE);  // the platform erases the background
        case WM_CLOSE:
            WinPostMsg(window, WM_QUIT, nullptr, nullptr);
            return nullptr;
        case WM_COMMAND:
            return Command(window, msg, mp1, mp2);
        // The delete action keeps its state here; WMU_ANALYSIS_DONE below sets it by whether
        // anything was found.
        case WMU_SAVE_DONE:
            ShowStatusText(windows.statusLine1, "Sichern des Systems beendet !");
            ShowStatusText(windows.statusLine2, "");
            EnableAction(Action::SaveSystem, TRUE);
            EnableAction(Action::FindChanges, TRUE);
            return nullptr;
        case WMU_ANALYSIS_DONE: {
            // With nothing found there is nothing to delete.
            const bool found = ShowFindResult();
            ShowStatusText(windows.statusLine1, found ? "Analyse des Systems beendet !"
                                                      : "Keine Veränderungen gefunden");
            EnableAction(Action::SaveSystem, TRUE);
            EnableAction(Action::FindChanges, TRUE);
            EnableAction(Action::DeleteProgram, found ? TRUE : FALSE);
            return nullptr;
        }
        case WMU_WORKER_ENDED:
            // A worker that reached its done message enabled the save; one that stopped on an
            // error left every action disabled.
            if (!WinIsWindowEnabled(windows.saveButton)) {
                EnableActionsOfWorkFiles();
            }
            return nullptr;
        case WMU_DELETE_DONE:
            EndDeleteProgram(MainWindowSurface(), window);
            return nullptr;
        case WMU_LOAD_FILE_CHANGES:
            LoadFileChanges();
            return nullptr;
        case WMU_ADD_LINE:
            AddLine(SHORT1FROMMP(mp1), TextOf(mp2));
            return nullptr;
        case WMU_SHOW_FILE_PAGE:
            EnsureFilePage();
            return nullptr;
        case WMU_SHOW_INI_PAGE:
            EnsureProfilePage();
            return nullptr;
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}
