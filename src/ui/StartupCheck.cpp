/*
 * Decides at start-up which step of the cycle save, find, delete comes next. AskStartupState reads
 * the stage from the work files, asks the user if there is a choice, disables the actions that do
 * not fit and returns a push-button, to which CheckStartupState gives the focus. When the user
 * chooses deletion, the result pages are filled as well: CONFIG.SYS changes and applications at
 * once, the file changes through messages posted to the owner.
 */
#include "ui/StartupCheck.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/ActionControls.h"
#include "ui/Main.h"
#include "ui/PlainMachinePages.h"
#include "ui/ProfilePage.h"
#include "ui/ProgramState.h"
#include "ui/ResultFiles.h"
#include "workflows/PlainMachine.h"

namespace {

constexpr std::string_view kSavedSystemLines[] = {
    "Quorin hat ein gesichertes System vorgefunden.",
    "Wenn Sie schon ein neues Programm installiert haben, dann können",
    "Sie Quorin die Veränderungen am System suchen lassen.",
    "Sie können die gesicherte Konfiguration aber auch verwerfen",
    "und das System erneut analysieren lassen.",
};

constexpr std::string_view kAnalysedSystemLines[] = {
    "Quorin hat ein gesichertes und analysiertes System vorgefunden.",
    "Sie können jetzt entweder nach neuen Dateien suchen lassen,",
    "die letzte Programminstallation löschen oder",
    "das Programm behalten und das System neu sichern,",
    "um dann ein neues Programm zu installieren.",
};

const MB2D kFindNewFilesButton{"neue Dateien suchen", MBID_FIND_NEW_FILES, BS_DEFAULT};
const MB2D kDiscardButton{"Konfiguration verwerfen", MBID_DISCARD_CONFIG, 0};

// The parameter is a reference to an array of exactly five lines, so a text of another length does
// not compile. The result is the ID of the button pressed, which the callers compare with the MBID
// values they passed in.
ULONG AskUser(HWND owner, const std::string_view (&lines)[5], const std::vector<MB2D>& buttons) {
    std::string text;
    for (const std::string_view line : lines) {
        text += line;
        text += '\n';
    }
    return WinMessageBox2(HWND_DESKTOP, owner, text, "Quorin Nuvel", 0, MB_MOVEABLE | MB_WARNING,
                          buttons);
}

void Disable(Action first, Action second) {
    EnableAction(first, FALSE);
    EnableAction(second, FALSE);
}

// The result pages appear in the order "Config.Sys", "USER.INI", "Dateisystem": the first two
// now, the file-system page once the message loop handles the posted messages.
void ShowResultsForDeletion(HWND owner) {
    // Both messages go to the same window and keep their order: the page has to exist before the
    // lines are loaded, because loading takes the list handle from the registry and does not make
    // the page.
    WinPostMsg(owner, WMU_SHOW_FILE_PAGE, nullptr, nullptr);
    WinPostMsg(owner, WMU_LOAD_FILE_CHANGES, nullptr, nullptr);
    LoadConfigChanges();
    if (IsPlainMachine()) {
        ShowPlainMachinePages();  // a plain machine has no DIFF.INI: opening one would make it
    } else {
        FillProfilePage(Program().windows.anchorBlock, kProfileChangesFile);
    }
}

// Asks what the work files allow and sets the actions; the button of the step it suggests.
HWND AskStartupState(HWND owner) {
    const WindowRegistry& windows = Program().windows;
    const CycleStage stage = ReadCycleStage(Program().programDirectory);
    // With nothing saved there is nothing to compare or delete, so no question is asked and saving
    // is the one step suggested.
    if (stage == CycleStage::None) {
        Disable(Action::FindChanges, Action::DeleteProgram);
        return windows.saveButton;
    }
    if (stage == CycleStage::Saved) {
        const ULONG choice =
            AskUser(owner, kSavedSystemLines,
                    {kFindNewFilesButton, kDiscardButton, MB2D{"Abbruch", MBID_CANCEL, 0}});
        // Discarding leads to the same actions and focus as having no saved system.
        if (choice == MBID_DISCARD_CONFIG) {
            Disable(Action::FindChanges, Action::DeleteProgram);
            return windows.saveButton;
        }
        // Only this answer narrows the choice to the search. After "Abbruch" this function
        // disables nothing, and the focus goes to the find button all the same.
        if (choice == MBID_FIND_NEW_FILES) {
            Disable(Action::SaveSystem, Action::DeleteProgram);
        }
        return windows.findButton;
    }
    // This stage can do all three steps, so the box offers deletion too but has no cancel button.
    const ULONG choice =
        AskUser(owner, kAnalysedSystemLines,
                {kFindNewFilesButton, MB2D{"Programm löschen", MBID_DELETE_PROGRAM, BS_DEFAULT},
                 kDiscardButton});
    if (choice == MBID_DELETE_PROGRAM) {
        // The user needs the lists before deleting, because the entries to delete are selected in
        // them.
        ShowResultsForDeletion(owner);
        return windows.deleteButton;
    }
    if (choice == MBID_DISCARD_CONFIG) {
        Disable(Action::FindChanges, Action::DeleteProgram);
        return windows.saveButton;
    }
    // Reached for a new search: no action is disabled here, unlike the same answer at the saved
    // stage.
    return windows.findButton;
}

}  // namespace

void CheckStartupState(HWND owner) {
    WinSetFocus(HWND_DESKTOP, AskStartupState(owner));  // the suggested step is one Enter away
}
