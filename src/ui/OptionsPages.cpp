/*
 * Shows the program's options as check boxes on two notebook pages and writes each click straight
 * back, with no separate confirmation step. Page 1 holds the drives: its boxes are built from the
 * drives that can be scanned, and their states go to Drivemap and Alldrives. Page 2 holds the
 * search and deletion switches; one of them stands for the snapshot's format version and not for
 * an option field. Both pages place their controls at fixed distances from the top of the
 * notebook's page rectangle, at creation and again on WM_SIZE.
 */
#include "ui/OptionsPages.h"

#include <string>

#include "filesystem/DriveProbe.h"
#include "filesystem/ScanJob.h"
#include "filesystem/SnapshotHeader.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/DrivesDialog.h"
#include "ui/Main.h"
#include "ui/NotebookPages.h"
#include "ui/ProgramState.h"

namespace {

constexpr ULONG kCheckBoxStyle = WS_VISIBLE | BS_AUTOSIZE | BS_AUTOCHECKBOX;
// Fails the build if one of the style constants changes the combined value.
static_assert(kCheckBoxStyle == 0x80004002);
// Drives are counted in two ways here: the probe takes numbers from 1 for A:, so C: is 3, while
// boxes, ids and DriveBit use an index from 0 for C:.
constexpr int kFirstDrive = 3;  // C:
constexpr int kLastDrive = 26;  // Z:
// Drives C: to Z: are bits 2 to 25 of the drive map.
constexpr ULONG kAllDriveBits = 0x03FFFFFC;

// The size of -1 by -1 goes with BS_AUTOSIZE: the control takes the size its label needs.
HWND CreateCheckBox(HWND page, const std::string& label, POINTL place, USHORT id, bool checked) {
    const HWND box =
        CreatePageChild(page, WC_BUTTON, label, kCheckBoxStyle, {place.x, place.y, -1, -1}, id);
    WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(checked ? 1 : 0), nullptr);
    return box;
}

bool IsChecked(HWND box) {
    return SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, nullptr, nullptr)) != 0;
}

// The index counts from C:, the map from A:, hence the 2. E: has index 2 and so bit 4, 0x10.
ULONG DriveBit(int index) {
    return 1UL << (index + 2);
}

// The boxes that exist, in the order of their drives.
std::vector<HWND> ExistingDriveBoxes() {
    std::vector<HWND> boxes;
    for (const HWND box : Program().windows.driveBoxes) {
        if (box != NULLHANDLE) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// The page takes its coordinates straight from the page rectangle of the notebook's window.
struct PageEdges {
    LONG left;
    LONG right;
    LONG top;
};
// Asks the notebook anew at each call, so the result follows its present size.
PageEdges Edges() {
    const RECTL rect = NotebookPageRect();
    return {rect.xLeft, rect.xRight, rect.yTop};
}

// "Laufwerke..." stands above the boxes, where the drive table they follow is changed.
constexpr ULONG kDrivesButtonStyle = WS_VISIBLE | BS_PUSHBUTTON | BS_AUTOSIZE;
// The rows go down from the page's top: this button at 80, the box for all drives at 110, the
// first drive box at 140. DriveBoxPlaces relies on the two upper rows ending there.
WindowBox DrivesButtonBox(const PageEdges& edges) {
    return {edges.left, edges.top - 80, -1, -1};
}

// A box for each scannable drive of the machine in force, made anew: the drive table can change.
void CreateDriveBoxes(HWND window) {
    ProgramState& program = Program();
    // The old boxes go first. Ids derive from the drive letter, so a leftover box would share its
    // id with the new one and WinWindowFromID could find the wrong window.
    for (HWND& box : program.windows.driveBoxes) {
        if (box != NULLHANDLE) {
            WinDestroyWindow(box);
            box = NULLHANDLE;
        }
    }
    const PageEdges edges = Edges();
    std::vector<int> drives;
    std::vector<std::string> fileSystems;
    for (int drive = kFirstDrive; drive <= kLastDrive; ++drive) {
        std::string fileSystem;
        if (IsScannableDrive(static_cast<ULONG>(drive), &fileSystem)) {
            drives.push_back(drive - kFirstDrive);
            fileSystems.push_back(fileSystem);
        }
    }
    const std::vector<POINTL> places =
        DriveBoxPlaces(edges.left, edges.right, edges.top, static_cast<int>(drives.size()));
    // The place goes by the running number, but the slot and the id go by the drive letter. With
    // only C: and E: present, E: gets the second place, yet slot 2 and id 1016, so a click still
    // leads to its own bit.
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const int index = drives[i];
        const std::string label =
            std::string(1, static_cast<char>('C' + index)) + ": [" + fileSystems[i] + "]";
        // Alldrives alone is enough to show a box as checked, whatever its bit says; the map is
        // not changed here.
        const bool checked =
            (program.options.Drivemap & DriveBit(index)) != 0 || program.options.Alldrives != 0;
        program.windows.driveBoxes[static_cast<std::size_t>(index)] = CreateCheckBox(
            window, label, places[i], static_cast<USHORT>(IDC_DRIVE_C + index), checked);
    }
}

void CreateOptions1(HWND window) {
    ProgramState& program = Program();
    program.windows.optionsPage1Id =
        InsertNotebookPage(window, BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, "Optionen",
                           "Optionen Seite 1 von 2");
    const PageEdges edges = Edges();
    CreatePageChild(window, WC_BUTTON, "~Laufwerke...", kDrivesButtonStyle, DrivesButtonBox(edges),
                    IDB_DRIVES);
    CreateCheckBox(window, "Alle Festplattenlaufwerke durchsuchen", {edges.left, edges.top - 110},
                   IDC_ALLDRIVES, program.options.Alldrives != 0);
    CreateDriveBoxes(window);
}

// The page follows the notebook: every box keeps its distance from the page's top.
void PlaceOptions1(HWND window) {
    const PageEdges edges = Edges();
    PlacePageChild(WinWindowFromID(window, IDB_DRIVES), DrivesButtonBox(edges));
    PlacePageChild(WinWindowFromID(window, IDC_ALLDRIVES), {edges.left, edges.top - 110, -1, -1});
    // Walks the slots in letter order, the order in which CreateDriveBoxes gave out the places, so
    // each box keeps its position in the sequence.
    const std::vector<HWND> boxes = ExistingDriveBoxes();
    const std::vector<POINTL> places =
        DriveBoxPlaces(edges.left, edges.right, edges.top, static_cast<int>(boxes.size()));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        PlacePageChild(boxes[i], {places[i].x, places[i].y, -1, -1});
    }
}

MRESULT Options1Control(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Options& options = Program().options;
    const USHORT id = SHORT1FROMMP(mp1);
    if (id == IDC_ALLDRIVES) {
        // Other notifications of this box must not get further, or each of them would set all the
        // drive boxes again.
        if (SHORT2FROMMP(mp1) != BN_CLICKED) {
            return WinDefWindowProc(window, msg, mp1, mp2);
        }
        if (IsChecked(WinWindowFromID(window, IDC_ALLDRIVES))) {
            options.Alldrives = 1;
            for (const HWND box : ExistingDriveBoxes()) {
                WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(1), nullptr);
            }
            // Sets the bits of all 24 letters, also of those that have no box at present.
            options.Drivemap |= kAllDriveBits;
        } else {
            options.Alldrives = 0;  // the drive boxes and the map stay as they are
        }
        return nullptr;
    }
    // The 24 ids from 1014 to 1037 stand for C: to Z:. The notification code is not tested: the
    // bit is copied from the box's present state, so a further notification writes the same value
    // again.
    if (id >= IDC_DRIVE_C && id < IDC_DRIVE_C + 24) {
        const int index = id - IDC_DRIVE_C;
        if (IsChecked(WinWindowFromID(window, id))) {
            options.Drivemap |= DriveBit(index);
        } else {
            options.Drivemap &= ~DriveBit(index);
        }
        return nullptr;
    }
    return WinDefWindowProc(window, msg, mp1, mp2);
}

// Without BKA_MAJOR and tab text the page becomes a further one under the "Optionen" tab, which is
// why it must be inserted right after page 1.
void CreateOptions2(HWND window) {
    ProgramState& program = Program();
    program.windows.optionsPage2Id = InsertNotebookPage(window, BKA_AUTOPAGESIZE | BKA_STATUSTEXTON,
                                                        nullptr, "Optionen Seite 2 von 2");
    const PageEdges edges = Edges();
    CreateCheckBox(window, "Schnellsuche", {edges.left, edges.top - 110}, IDC_QUICKSCAN,
                   program.options.Quickscan != 0);
    CreateCheckBox(window, "Backup", {edges.left, edges.top - 140}, IDC_BACKUP,
                   program.options.Backup != 0);
    // This state comes from the format version read for the program directory, so it is not found
    // in the options like the other three.
    CreateCheckBox(window, "Veränderte Dateien erkennen", {edges.left, edges.top - 170},
                   IDC_CHANGED_FILES,
                   ReadFormatVersion(window, program.programDirectory) == kStampedVersion);
    CreateCheckBox(window, "Jeden Eintrag einzeln bestätigen", {edges.left, edges.top - 200},
                   IDC_ASK_EACH, program.options.Askfordelete != 0);
}

// The distances repeat those in CreateOptions2. Change them in both places, or the boxes jump at
// the first WM_SIZE.
void PlaceOptions2(HWND window) {
    const PageEdges edges = Edges();
    PlacePageChild(WinWindowFromID(window, IDC_QUICKSCAN), {edges.left, edges.top - 110, -1, -1});
    PlacePageChild(WinWindowFromID(window, IDC_BACKUP), {edges.left, edges.top - 140, -1, -1});
    PlacePageChild(WinWindowFromID(window, IDC_CHANGED_FILES),
                   {edges.left, edges.top - 170, -1, -1});
    PlacePageChild(WinWindowFromID(window, IDC_ASK_EACH), {edges.left, edges.top - 200, -1, -1});
}

MRESULT Options2Control(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ProgramState& program = Program();
    const USHORT id = SHORT1FROMMP(mp1);
    // Lets through only clicks on the four known boxes, so the last branch below can stand for
    // IDC_ASK_EACH without a test.
    if (SHORT2FROMMP(mp1) != BN_CLICKED || (id != IDC_QUICKSCAN && id != IDC_BACKUP &&
                                            id != IDC_CHANGED_FILES && id != IDC_ASK_EACH)) {
        return WinDefWindowProc(window, msg, mp1, mp2);
    }
    const ULONG checked = IsChecked(WinWindowFromID(window, id)) ? 1 : 0;
    if (id == IDC_CHANGED_FILES) {
        // The snapshot format: the next save writes it, the scan reads what the snapshot holds.
        WriteFormatVersion(window, program.programDirectory,
                           checked != 0 ? kStampedVersion : kHeaderVersion);
    } else if (id == IDC_QUICKSCAN) {
        program.options.Quickscan = checked;
        // The mask is derived from the options, so it is computed again after the new value is
        // stored; before that it would follow the old one.
        program.findAttributeMask = FindAttributesFor(program.options);
    } else if (id == IDC_BACKUP) {
        program.options.Backup = checked;
    } else {
        program.options.Askfordelete = checked;
    }
    return nullptr;
}

}  // namespace

// Fills columns from top to bottom and moves a third of the page width to the right when the next
// row would be at 20 or lower. With left 10, right 610 and top 200 the first boxes stand at y 60
// and 40; the third would reach 20 and goes to x 210, y 60. A count of 0 gives an empty list.
std::vector<POINTL> DriveBoxPlaces(LONG left, LONG right, LONG top, int count) {
    std::vector<POINTL> places;
    LONG x = left;
    LONG y = top - 120;
    for (int i = 0; i < count; ++i) {
        y -= 20;
        if (y <= 20) {
            x += (right - left) / 3;
            y = top - 140;
        }
        places.push_back({x, y});
    }
    return places;
}

// Check boxes report through WM_CONTROL, the push-button through WM_COMMAND, so the two need
// separate branches.
MRESULT Options1WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreateOptions1(window);
            return nullptr;
        case WM_SIZE:
            PlaceOptions1(window);
            return nullptr;
        case WM_CONTROL:
            return Options1Control(window, msg, mp1, mp2);
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == IDB_DRIVES) {
                ShowDrivesDialog(window);
                return nullptr;
            }
            return WinDefWindowProc(window, msg, mp1, mp2);
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}

void RefreshDriveBoxes() {
    // The registry gets this handle only when the page's creation has returned, so the notebook
    // must be complete before this is called.
    const HWND page = Program().windows.optionsPage1;
    CreateDriveBoxes(page);
    PlaceOptions1(page);
}

MRESULT Options2WndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreateOptions2(window);
            return nullptr;
        case WM_SIZE:
            PlaceOptions2(window);
            return nullptr;
        case WM_CONTROL:
            return Options2Control(window, msg, mp1, mp2);
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}
