/*
 * Shows the machine's drive table in a list box and edits it. Add, change and remove each take a
 * fresh copy of the current machine, alter it and pass it to one common step, which checks, stores
 * and boots it and then refreshes the controls. No table is kept between messages: the list is
 * refilled from the running machine, and a selected line is turned back into a drive by its index,
 * so the list and the table must keep the same order.
 */
#include "ui/DrivesDialog.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/dos/DriveFolders.h"
#include "platform/dos/Machine.h"
#include "platform/dos/StoredDrives.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Dialog.h"
#include "platform/pm/FolderDialog.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/OptionsPages.h"
#include "ui/ProgramState.h"

namespace {

constexpr std::string_view kCaption = "Laufwerke";

DLGTEMPLATE DrivesTemplate() {
    constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    constexpr ULONG kText = WS_VISIBLE | WS_GROUP | SS_TEXT;
    DLGTEMPLATE dialog;
    dialog.title = std::string(kCaption);
    dialog.id = IDD_DRIVES;
    dialog.frameStyle = FS_DLGBORDER;
    dialog.frameFlags = FCF_TITLEBAR | FCF_SYSMENU;
    dialog.style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
    dialog.cx = 300;
    dialog.cy = 150;
    // Dialog coordinates rise from the bottom edge: the heading at y 136 stands at the top of the
    // 150 units, and the buttons at y 4 form the bottom row.
    dialog.items = {
        {std::string(WC_STATIC), "Laufwerksbuchstaben und ihre Ordner:", kText, 6, 136, 288, 8,
         static_cast<USHORT>(-1)},
        {std::string(WC_LISTBOX), "", WS_VISIBLE | WS_TABSTOP | LS_HORZSCROLL, 6, 44, 288, 90,
         ID_DRIVE_LIST},
        {std::string(WC_STATIC), "", kText | DT_WORDBREAK, 6, 24, 288, 18, ID_DRIVE_NOTE},
        {std::string(WC_BUTTON), "~Hinzufügen...", kButton, 6, 4, 62, 14, IDB_DRIVE_ADD},
        {std::string(WC_BUTTON), "Ä~ndern...", kButton, 72, 4, 62, 14, IDB_DRIVE_CHANGE},
        {std::string(WC_BUTTON), "~Entfernen", kButton, 138, 4, 62, 14, IDB_DRIVE_REMOVE},
        {std::string(WC_BUTTON), "Schließen", kButton | BS_DEFAULT, 232, 4, 62, 14, DID_OK},
    };
    return dialog;
}

std::string DriveName(char letter) {
    return std::string(1, letter) + ":";
}

// Gives, for a boot drive C on /data, "C:  [", the file system name, "]  /data  (Startlaufwerk)".
std::string DriveLine(const DriveMapping& drive, char bootDrive) {
    return DriveName(drive.letter) + "  [" + drive.fileSystem + "]  " + drive.hostDirectory +
           (drive.letter == bootDrive ? "  (Startlaufwerk)" : "");
}

// The drive that holds the program directory ("c:\quorin" lies on C:).
char ProgramDrive() {
    const std::string& directory = Program().programDirectory;
    // Clearing bit 0x20 turns 'c' (0x63) into 'C' (0x43), the case the drive letters are compared
    // in. An empty directory gives '\0', which equals no drive letter.
    return directory.empty() ? '\0' : static_cast<char>(directory[0] & ~0x20);
}

void Say(HWND dialog, const std::string& text, ULONG style = MB_OK | MB_INFORMATION) {
    WinMessageBox(HWND_DESKTOP, dialog, text, kCaption, 0, style | MB_MOVEABLE);
}

void FillList(HWND dialog) {
    const HWND list = WinWindowFromID(dialog, ID_DRIVE_LIST);
    // Emptied first, so that a refill after a change does not append to the old lines.
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    const MachineConfig machine = CurrentMachine();
    for (const DriveMapping& drive : machine.drives) {
        const std::string line = DriveLine(drive, machine.bootDrive);
        // LIT_END appends, which keeps line n equal to drive n of the table; SelectedDrive relies
        // on it. The pointer into the local string is good for this call because WinSendMsg
        // returns only after the message was handled.
        WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(LIT_END), MPFROMP(line.c_str()));
    }
    WinSetWindowText(WinWindowFromID(dialog, ID_DRIVE_NOTE),
                     DriveTableFromEnvironment()
                         ? "OS2_DRIVES ist gesetzt: beim nächsten Start gilt wieder dessen Tabelle."
                         : "Die Tabelle gilt sofort und wird mit dem Programmverzeichnis "
                           "gespeichert (QUORIN.DRV).");
}

// The drive of the selected line; nothing (and a word to the user) when none is selected.
std::optional<DriveMapping> SelectedDrive(HWND dialog) {
    // With nothing selected the list box answers LIT_NONE, which is negative as a LONG and is
    // caught by the range test below.
    const auto index = static_cast<LONG>(
        LONGFROMMR(WinSendMsg(WinWindowFromID(dialog, ID_DRIVE_LIST), LM_QUERYSELECTION,
                              MPFROMINDEX(LIT_FIRST), nullptr)));
    const MachineConfig machine = CurrentMachine();
    if (index < 0 || static_cast<std::size_t>(index) >= machine.drives.size()) {
        Say(dialog, "Bitte wählen Sie zuerst ein Laufwerk aus der Liste.");
        return std::nullopt;
    }
    return machine.drives[static_cast<std::size_t>(index)];
}

// Stores the table, boots the machine on it and lets the page and the options follow: the drive
// `added` is selected for the walk, the drive `removed` no longer.
void Apply(HWND dialog, MachineConfig machine, char added, char removed) {
    // Sorted before the nesting check, because the indices it returns refer to this order. A newly
    // added drive, pushed at the end, also gets its place by letter here.
    std::sort(machine.drives.begin(), machine.drives.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
    if (const std::optional<NestedDrives> nested = NestedDriveFolders(machine.drives)) {
        const DriveMapping& inner = machine.drives[nested->inner];
        const DriveMapping& outer = machine.drives[nested->outer];
        const std::string question = "Der Ordner von Laufwerk " + DriveName(inner.letter) + " (" +
                                     inner.hostDirectory + ")\nliegt in dem von Laufwerk " +
                                     DriveName(outer.letter) + " (" + outer.hostDirectory +
                                     "):\njeder Eintrag darin würde zweimal gesehen.\n\n"
                                     "Trotzdem übernehmen?";
        // "No" is the default button, and any answer but "Yes" leaves before anything is stored or
        // booted.
        if (WinMessageBox(HWND_DESKTOP, dialog, question, kCaption, 0,
                          MB_YESNO | MB_WARNING | MB_DEFBUTTON2 | MB_MOVEABLE) != MBID_YES) {
            return;
        }
    }
    std::string error;
    // The order matters: if the table cannot be written, the short circuit skips the boot and the
    // running machine keeps its old drives. Either failure leaves the options and the list
    // untouched.
    if (!WriteStoredDrives(".", machine, &error) || !BootMachine(machine, &error)) {
        Say(dialog, "Die Laufwerkstabelle kann nicht übernommen werden:\n" + error,
            MB_OK | MB_ERROR);
        return;
    }
    Options& options = Program().options;
    if (added != '\0') {
        // Bit 0 stands for A:, so 'E' sets bit 4 (0x10). The letter must be upper case, or the
        // shift would be wrong; '\0' means that no drive was added.
        options.Drivemap |= ULONG{1} << (added - 'A');
    }
    if (removed != '\0') {
        options.Drivemap &= ~(ULONG{1} << (removed - 'A'));
    }
    // Done last, when the new table is running and Drivemap is set; FillList reads the drives back
    // from the current machine.
    RefreshDriveBoxes();
    FillList(dialog);
}

// The folder for drive `letter`, checked; nothing when the user cancelled or it cannot serve.
std::optional<DriveMapping> ChooseDrive(HWND dialog, char letter, const std::string& start) {
    const std::string folder =
        WinChooseFolder(dialog, "Ordner für Laufwerk " + DriveName(letter), start);
    // An empty result means the user cancelled, so no message follows. The callers treat this and
    // a refused folder alike and change nothing.
    if (folder.empty()) {
        return std::nullopt;
    }
    std::optional<DriveMapping> drive = HostFileSystemDrive(letter, folder);
    if (!drive) {
        Say(dialog, "Dieser Ordner kann nicht als Laufwerk dienen :\n" + folder, MB_OK | MB_ERROR);
    }
    return drive;
}

void AddDrive(HWND dialog) {
    MachineConfig machine = CurrentMachine();
    char letter = 'C';
    // Finds the first free letter from C on: with C, D and F taken it stops at E. A and B are
    // never offered. When all are taken the loop ends one past 'Z', which the test below catches.
    while (letter <= 'Z' &&
           std::any_of(machine.drives.begin(), machine.drives.end(),
                       [letter](const DriveMapping& d) { return d.letter == letter; })) {
        ++letter;
    }
    if (letter > 'Z') {
        Say(dialog, "Alle Laufwerksbuchstaben von C: bis Z: sind vergeben.");
        return;
    }
    if (std::optional<DriveMapping> drive = ChooseDrive(dialog, letter, {})) {
        // Only the copy grows here; if Apply is declined or fails, the running table does not have
        // the new drive.
        machine.drives.push_back(std::move(*drive));
        Apply(dialog, std::move(machine), letter, '\0');
    }
}

// False, with a word to the user, for the drives whose folder must stay.
bool MayChange(HWND dialog, const DriveMapping& drive) {
    const MachineConfig machine = CurrentMachine();
    if (drive.letter == machine.bootDrive) {
        Say(dialog, "Laufwerk " + DriveName(drive.letter) +
                        " ist das Startlaufwerk und bleibt, wie es ist.");
        return false;
    }
    if (drive.letter == ProgramDrive()) {
        Say(dialog, "Laufwerk " + DriveName(drive.letter) +
                        " enthält das Programmverzeichnis und bleibt, wie es ist.");
        return false;
    }
    return true;
}

void ChangeDrive(HWND dialog) {
    const std::optional<DriveMapping> selected = SelectedDrive(dialog);
    if (!selected || !MayChange(dialog, *selected)) {
        return;
    }
    // The dialog starts in the drive's present folder and the letter is kept, so the replacement
    // can be found by its letter.
    if (std::optional<DriveMapping> drive =
            ChooseDrive(dialog, selected->letter, selected->hostDirectory)) {
        MachineConfig machine = CurrentMachine();
        std::replace_if(
            machine.drives.begin(), machine.drives.end(),
            [&drive](const DriveMapping& d) { return d.letter == drive->letter; }, *drive);
        // The letter stays in the table, so neither argument names one and the drive's selection
        // for the walk is unchanged.
        Apply(dialog, std::move(machine), '\0', '\0');
    }
}

void RemoveDrive(HWND dialog) {
    const std::optional<DriveMapping> selected = SelectedDrive(dialog);
    if (!selected || !MayChange(dialog, *selected)) {
        return;
    }
    MachineConfig machine = CurrentMachine();
    std::erase_if(machine.drives,
                  [&selected](const DriveMapping& d) { return d.letter == selected->letter; });
    // Passing the letter as removed clears its bit in Drivemap, so the walk no longer selects a
    // drive that is gone.
    Apply(dialog, std::move(machine), '\0', selected->letter);
}

}  // namespace

void RegisterDrivesDialog() {
    WinRegisterDialog(IDD_DRIVES, DrivesTemplate());
}

// The three table buttons are handled here and return at once, because the default procedure
// dismisses the dialog on WM_COMMAND. The closing button, DID_OK, is passed on for exactly that
// effect.
MRESULT DrivesDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            FillList(dialog);
            return nullptr;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case IDB_DRIVE_ADD:
                    AddDrive(dialog);
                    return nullptr;
                case IDB_DRIVE_CHANGE:
                    ChangeDrive(dialog);
                    return nullptr;
                case IDB_DRIVE_REMOVE:
                    RemoveDrive(dialog);
                    return nullptr;
                default:
                    return WinDefDlgProc(dialog, msg, mp1, mp2);
            }
        default:
            return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

void ShowDrivesDialog(HWND owner) {
    // Registered on each opening, so the template is in place before WinDlgBox looks it up by id.
    RegisterDrivesDialog();
    WinDlgBox(HWND_DESKTOP, owner, DrivesDlgProc, 0, IDD_DRIVES, nullptr);
}
