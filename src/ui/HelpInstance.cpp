/*
 * Keeps one help instance, whose handle in the window registry is also the sign whether help can
 * be used: NULLHANDLE means it cannot. CreateHelp reads the anchor block, the program directory
 * and the main frame from the program state, so these must be set before it runs.
 */
#include "ui/HelpInstance.h"

#include "platform/pm/Help.h"
#include "platform/pm/MessageBox.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

void ReportHelpUnusable() {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Hilfe nicht nutzbar !", "Fehler", 1,
                  MB_OK | MB_MOVEABLE);
}

}  // namespace

void CreateHelp() {
    WindowRegistry& windows = Program().windows;
    HELPINIT helpInit;
    helpInit.cb = 44;
    helpInit.ulReturnCode = 0;
    helpInit.phtHelpTable = PMHELPTABLEFROMID(ID_HELP_TABLE);
    helpInit.pszHelpWindowTitle = "Quorin Nuvel Hilfe";
    helpInit.fShowPanelId = CMIC_HIDE_PANEL_ID;
    helpInit.pszHelpLibraryName = "Quorin.HLP";
    // The help file lies in the program directory, which need not be the current one.
    WinSetHelpPath(Program().programDirectory);

    windows.helpInstance = WinCreateHelpInstance(windows.anchorBlock, &helpInit);
    if (windows.helpInstance == NULLHANDLE) {
        ReportHelpUnusable();
        return;
    }
    // A handle can come back together with an error code. That instance is destroyed and its
    // handle cleared, so that later help commands skip it.
    if (helpInit.ulReturnCode != 0) {
        ReportHelpUnusable();
        WinDestroyHelpInstance(windows.helpInstance);
        windows.helpInstance = NULLHANDLE;
        return;
    }
    WinAssociateHelpInstance(windows.helpInstance, windows.mainFrame);
}

void DestroyHelp() {
    WindowRegistry& windows = Program().windows;
    if (windows.helpInstance != NULLHANDLE) {
        WinDestroyHelpInstance(windows.helpInstance);
        windows.helpInstance = NULLHANDLE;
    }
}
