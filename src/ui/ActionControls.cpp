/*
 * Maps each action to its button and menu item and switches both through one function. The enabled
 * set is derived from the stage that the work files show, so it can be recomputed at any time
 * without remembered state.
 */
#include "ui/ActionControls.h"

#include "core/WorkFiles.h"
#include "platform/pm/Menu.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProgramState.h"

namespace {

struct ActionControls {
    HWND button;
    USHORT menuItem;
};

ActionControls ControlsOf(Action action) {
    const WindowRegistry& windows = Program().windows;
    switch (action) {
        case Action::SaveSystem:
            return {windows.saveButton, IDM_SAVE_SYSTEM};
        case Action::FindChanges:
            return {windows.findButton, IDM_FIND_CHANGES};
        case Action::DeleteProgram:
            break;
    }
    return {windows.deleteButton, IDM_DELETE_PROGRAM};
}

}  // namespace

void EnableAction(Action action, BOOL enable) {
    const ActionControls controls = ControlsOf(action);
    WinEnableWindow(controls.button, enable);
    const HWND menu = WinWindowFromID(Program().windows.mainFrame, FID_MENU);
    // The second parameter holds the mask and then the new value: only MIA_DISABLED is touched,
    // and 0 clears it, which enables the item.
    WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(controls.menuItem, TRUE),
               MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
}

void EnableActionsOfWorkFiles() {
    const CycleStage stage = ReadCycleStage(Program().programDirectory);
    EnableAction(Action::SaveSystem, TRUE);
    // An analysed stage still allows another find; with no stage only the save stays enabled.
    EnableAction(Action::FindChanges, stage != CycleStage::None);
    EnableAction(Action::DeleteProgram, stage == CycleStage::Analysed);
}

void ShowStatusText(HWND statusLine, const char* text) {
    WinEnableWindowUpdate(statusLine, FALSE);
    // A null text clears the line.
    WinSetWindowText(statusLine, text != nullptr ? text : "");
    WinEnableWindowUpdate(statusLine, TRUE);
}
