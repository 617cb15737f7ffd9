/*
 * Makes the profile page first, because its key and value list handles are set only when that page
 * handles WM_CREATE. The CONFIG.SYS page is not made here: it gets its line only if it already
 * exists.
 */
#include "ui/PlainMachinePages.h"

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "ui/ProfilePage.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"
#include "workflows/PlainMachine.h"

void ShowPlainMachinePages() {
    EnsureProfilePage();
    const WindowRegistry& windows = Program().windows;
    for (const HWND list : {windows.profilePage.list, windows.profileWindows.keyList,
                            windows.profileWindows.valueList}) {
        WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    }
    AppendListLine(windows.profileWindows.valueList, PlainProfilePageLine().c_str());
    if (windows.configPage.exists) {
        AppendListLine(windows.configPage.list, PlainConfigPageLine().c_str());
    }
}
