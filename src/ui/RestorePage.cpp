/*
 * Shows the kept backup runs on a notebook page and lets the user look into, put back or discard
 * the selected one. FillRuns writes the list box and ProgramState::backupRuns in the same order,
 * and SelectedRun relies on that to turn a list index into a run's name. The page's window
 * procedure passes button commands to Command. RestoreSelected and DropSelected take the action
 * lock before they change a run, then refill the list and the totals in the second status line.
 */
#include "ui/RestorePage.h"

#include <optional>
#include <vector>

#include "backup/BackupRestore.h"
#include "backup/RestoreLines.h"
#include "backup/RunSummary.h"
#include "core/EscapedText.h"
#include "core/NumberText.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/ActionControls.h"
#include "ui/Main.h"
#include "ui/NotebookPages.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"
#include "workflows/ActionLock.h"

namespace {

constexpr ULONG kLabelStyle = WS_VISIBLE | SS_TEXT | SS_AUTOSIZE;
constexpr ULONG kButtonStyle = WS_VISIBLE | BS_PUSHBUTTON;
constexpr LONG kNaturalSize = -1;
constexpr const char* kCaption = "Wiederherstellen";

// The runs in the upper half and what the selected one holds in the lower half, each below its
// label; the three buttons in a column at the right.
struct RestorePageLayout {
    WindowBox runLabel;
    WindowBox runList;
    WindowBox contentsLabel;
    WindowBox contentsList;
    WindowBox restoreButton;
    WindowBox showButton;
    WindowBox dropButton;
};

// The origin is at the bottom left, so a larger y is higher. With a page of 600 by 400, h is 200:
// the labels stand at 375 and 190, the run list reaches from 210 to 373 and the contents list from
// 10 to 188, so each list ends 2 below its label. With lEmInc 8 and lEmHeight 16 the buttons are
// 120 by 32 at x 465, with y at 336, 294 and 252, and the lists end at x 450.
RestorePageLayout LayOutRestorePage(LONG width, LONG height) {
    const FONTMETRICS& metrics = Program().fontMetrics;
    const LONG buttonWidth = 15 * metrics.lEmInc;
    const LONG buttonHeight = 2 * metrics.lEmHeight;
    const LONG listWidth = width - buttonWidth - 40;
    const LONG h = height / 2;
    const LONG buttonX = width - buttonWidth - 15;
    const LONG firstButton = 2 * h - 32 - buttonHeight;
    // The boxes are matched to the members by position, so this order must follow the struct's.
    return {{10, 2 * h - 25, kNaturalSize, kNaturalSize},
            {10, h + 10, listWidth, h - 37},
            {10, h - 10, kNaturalSize, kNaturalSize},
            {10, 10, listWidth, h - 22},
            {buttonX, firstButton, buttonWidth, buttonHeight},
            {buttonX, firstButton - buttonHeight - 10, buttonWidth, buttonHeight},
            {buttonX, firstButton - 2 * (buttonHeight + 10), buttonWidth, buttonHeight}};
}

// Ties a child window's id to its box in the layout, so that PlaceWindows can move every child in
// one loop. A child added in CreatePage needs an id and an entry in the table, or it keeps its
// first place when the page is resized.
struct PageChild {
    USHORT id;
    WindowBox RestorePageLayout::*box;
};
constexpr PageChild kChildren[] = {
    {ID_RUN_LABEL, &RestorePageLayout::runLabel},
    {ID_RUN_LIST, &RestorePageLayout::runList},
    {ID_RUN_CONTENTS_LABEL, &RestorePageLayout::contentsLabel},
    {ID_RUN_CONTENTS, &RestorePageLayout::contentsList},
    {IDB_RUN_RESTORE, &RestorePageLayout::restoreButton},
    {IDB_RUN_SHOW, &RestorePageLayout::showButton},
    {IDB_RUN_DROP, &RestorePageLayout::dropButton},
};

void CreatePage(HWND window) {
    WindowRegistry& windows = Program().windows;
    windows.restorePage.pageId =
        InsertNotebookPage(window, BKA_MAJOR | BKA_AUTOPAGESIZE, "Wiederherstellen");
    const RECTL rect = NotebookPageRect();
    const RestorePageLayout layout =
        LayOutRestorePage(rect.xRight - rect.xLeft, rect.yTop - rect.yBottom);
    CreatePageChild(window, WC_STATIC, "Sicherungen :", kLabelStyle, layout.runLabel, ID_RUN_LABEL);
    // Only the two list handles are kept, because filling and reading the lists needs them; the
    // other children are found by id. Without LS_MULTIPLESEL at most one run is selected, which
    // SelectedRun counts on.
    windows.restorePage.list = CreatePageChild(window, WC_LISTBOX, "", WS_VISIBLE | LS_HORZSCROLL,
                                               layout.runList, ID_RUN_LIST);
    CreatePageChild(window, WC_STATIC, "Inhalt :", kLabelStyle, layout.contentsLabel,
                    ID_RUN_CONTENTS_LABEL);
    windows.runContents = CreatePageChild(window, WC_LISTBOX, "", WS_VISIBLE | LS_HORZSCROLL,
                                          layout.contentsList, ID_RUN_CONTENTS);
    CreatePageChild(window, WC_BUTTON, "Zurücklegen", kButtonStyle, layout.restoreButton,
                    IDB_RUN_RESTORE);
    CreatePageChild(window, WC_BUTTON, "Inhalt zeigen", kButtonStyle, layout.showButton,
                    IDB_RUN_SHOW);
    CreatePageChild(window, WC_BUTTON, "Verwerfen", kButtonStyle, layout.dropButton, IDB_RUN_DROP);
}

void PlaceWindows(HWND window, LONG width, LONG height) {
    const RestorePageLayout layout = LayOutRestorePage(width, height);
    for (const PageChild& child : kChildren) {
        PlacePageChild(WinWindowFromID(window, child.id), layout.*child.box);
    }
}

// Only a count of 1 takes the singular; 0 takes the plural, as in "0 Einträge".
std::string Plural(std::size_t count, const char* one, const char* many) {
    return GroupedNumber(count) + " " + (count == 1 ? one : many);
}

std::string RunLine(const BackupRunSummary& run) {
    std::string line = RunTitle(run.run) + "   ";
    // Without a readable manifest there are no counts to show, so the line gives just the title
    // and the size on disk.
    if (!run.manifestRead) {
        return line + "Verzeichnis nicht lesbar   " + ByteSizeText(run.bytes);
    }
    line += Plural(run.Entries(), "Eintrag", "Einträge") + "   " + ByteSizeText(run.bytes);
    line += run.configSys ? "   mit CONFIG.SYS" : "   ohne CONFIG.SYS";
    line += run.applications != 0 ? "   " + Plural(run.applications, "Anwendung", "Anwendungen")
                                  : "   keine Anwendungen";
    return line;
}

// Lists the runs afresh, the newest first and selected.
void FillRuns() {
    ProgramState& program = Program();
    const HWND list = program.windows.restorePage.list;
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    // The contents belonged to a selection that is now gone.
    WinSendMsg(program.windows.runContents, LM_DELETEALL, nullptr, nullptr);
    std::vector<BackupRunSummary> runs = SummarizeBackupRuns(program.programDirectory);
    program.backupRuns.clear();
    // The summaries are walked backwards to put the newest first. The name and the line must be
    // added together and in this order: a sorted insert, or a run skipped in one of the two, would
    // make a button act on the wrong run.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        program.backupRuns.push_back(run->run);
        AppendListLine(list, EscapeControls(RunLine(*run)).c_str());
    }
    if (!runs.empty()) {
        // This selection shows no contents, since the page reacts to LN_ENTER and not to
        // LN_SELECT.
        WinSendMsg(list, LM_SELECTITEM, MPFROMINDEX(0), MPFROMSHORT(TRUE));
    }
}

std::optional<std::string> SelectedRun() {
    const ProgramState& program = Program();
    const auto index = static_cast<LONG>(LONGFROMMR(WinSendMsg(
        program.windows.restorePage.list, LM_QUERYSELECTION, MPFROMINDEX(LIT_FIRST), nullptr)));
    // The index is negative when nothing is selected. The upper bound keeps the vector access in
    // range should the list ever hold more lines than there are names.
    if (index < 0 || static_cast<std::size_t>(index) >= program.backupRuns.size()) {
        return std::nullopt;
    }
    // The caller gets a copy, so the name stays valid when FillRuns clears the vector.
    return program.backupRuns[static_cast<std::size_t>(index)];
}

// Null tells ShowContents to leave the entry out, while an empty string would show its name
// without a prefix. Folder and Tree look the same to the user.
const char* KindText(BackupKind kind) {
    switch (kind) {
        case BackupKind::File:
            return "Datei : ";
        case BackupKind::Folder:
        case BackupKind::Tree:
            return "Ordner : ";
        case BackupKind::Times:
            return nullptr;  // the times of a folder that stayed: nothing the run holds
        case BackupKind::ConfigSys:
            return "CONFIG.SYS : ";
        case BackupKind::Application:
            return "Anwendung : ";
    }
    return "";
}

void ShowContents() {
    const ProgramState& program = Program();
    const HWND list = program.windows.runContents;
    // Emptied before the checks, so that no earlier run's contents stay when nothing is selected
    // or the manifest cannot be read.
    WinSendMsg(list, LM_DELETEALL, nullptr, nullptr);
    const std::optional<std::string> run = SelectedRun();
    if (!run) {
        return;
    }
    const auto entries = ReadBackupRun(program.programDirectory, *run);
    if (!entries) {
        AppendListLine(list, "Das Verzeichnis dieser Sicherung ist nicht lesbar.");
        return;
    }
    for (const BackupEntry& entry : *entries) {
        if (const char* kind = KindText(entry.kind)) {
            AppendListLine(list, (kind + EscapeControls(entry.name)).c_str());
        }
    }
}

void ShowBox(const std::string& text, ULONG style) {
    WinMessageBox(HWND_DESKTOP, Program().windows.mainClient, text, kCaption, 0,
                  style | MB_OK | MB_MOVEABLE);
}

// Everything that stayed in the run, in one box (which shows the head of a long list and the
// count of the lines left out).
void ReportRefusals(const std::vector<std::string>& lines) {
    std::string text = "Nicht alles konnte zurückgelegt werden. Dies bleibt in der Sicherung:\n";
    for (const std::string& line : lines) {
        text += "\n" + line;
    }
    ShowBox(text, MB_WARNING);
}

void RestoreSelected() {
    const ProgramState& program = Program();
    const std::optional<std::string> run = SelectedRun();
    if (!run) {
        return;
    }
    // Held until the function returns, so it also covers the refilling at the end. Without the
    // lock nothing is touched.
    const auto lock = LockForAction(program.windows.mainClient, program.programDirectory);
    if (!lock) {
        return;
    }
    // Checked only once the lock is held, as the run may have been put back or discarded between
    // the listing and this point.
    if (!IsBackupRun(program.programDirectory, *run)) {
        FillRuns();  // gone since it was listed
        return;
    }
    ShowStatusText(program.windows.statusLine1, "Wiederherstellen ...");
    const RestoreReport report =
        RestoreBackupRun(program.windows.anchorBlock, program.programDirectory, *run);
    // There are three outcomes: an unreadable manifest gives an error box, entries that stayed
    // behind are listed in a warning, and a full success shows no box. The status line reports the
    // end in all three.
    if (!report.manifestRead) {
        ShowBox("Das Verzeichnis der Sicherung vom " + RunTitle(*run) +
                    " ist nicht lesbar. Nichts wurde zurückgelegt.",
                MB_ERROR);
    } else if (const std::vector<std::string> refusals = RefusalLines(report); !refusals.empty()) {
        ReportRefusals(refusals);
    }
    ShowStatusText(program.windows.statusLine1, "Wiederherstellen beendet !");
    // What was put back and what was refused can change both the run's line and the totals, so
    // both are read again. The selection moves to the newest run.
    FillRuns();
    ShowKeptBackups();
}

void DropSelected() {
    const ProgramState& program = Program();
    const std::optional<std::string> run = SelectedRun();
    if (!run) {
        return;
    }
    // Serves only the question, which is asked before the lock is taken, so that an open box does
    // not hold up other actions.
    const BackupRunSummary summary = SummarizeBackupRun(program.programDirectory, *run);
    const std::string question = "Die Sicherung vom " + RunTitle(*run) + " (" +
                                 Plural(summary.Entries(), "Eintrag", "Einträge") +
                                 ") verwerfen?\nWas sie hält, kann danach nicht mehr "
                                 "zurückgelegt werden.";
    // The second button, "No", is the default, and any answer but "Yes" keeps the run.
    if (WinMessageBox(HWND_DESKTOP, program.windows.mainClient, question, kCaption, 0,
                      MB_YESNO | MB_WARNING | MB_DEFBUTTON2 | MB_MOVEABLE) != MBID_YES) {
        return;
    }
    const auto lock = LockForAction(program.windows.mainClient, program.programDirectory);
    if (!lock) {
        return;
    }
    // A run that vanished while the question was open counts as discarded: the first test fails,
    // DiscardBackupRun is not called and no error appears. After a partial removal the list is
    // still rebuilt, to show what is left.
    if (IsBackupRun(program.programDirectory, *run) &&
        !DiscardBackupRun(program.programDirectory, *run)) {
        ShowBox("Die Sicherung vom " + RunTitle(*run) +
                    " konnte nicht ganz entfernt werden; was übrig ist, bleibt.",
                MB_ERROR);
    }
    FillRuns();
    ShowKeptBackups();
}

MRESULT Command(USHORT id) {
    switch (id) {
        case IDB_RUN_RESTORE:
            RestoreSelected();
            break;
        case IDB_RUN_SHOW:
            ShowContents();
            break;
        case IDB_RUN_DROP:
            DropSelected();
            break;
        default:
            break;
    }
    return nullptr;
}

}  // namespace

std::string RunTitle(const std::string& run) {
    // True when the range holds no character but digits. An empty range would pass too, hence the
    // length test before its use.
    const auto digits = [&run](std::size_t from, std::size_t count) {
        return run.substr(from, count).find_first_not_of("0123456789") == std::string::npos;
    };
    // The length must be tested first: it guards run[8] and keeps substr from throwing on a start
    // beyond the end. A name of another form is shown unchanged.
    if (run.size() < 15 || run[8] != '-' || !digits(0, 8) || !digits(9, 6)) {
        return run;
    }
    std::string title = run.substr(6, 2) + "." + run.substr(4, 2) + "." + run.substr(0, 4) + " " +
                        run.substr(9, 2) + ":" + run.substr(11, 2) + ":" + run.substr(13, 2);
    // Characters from position 16 on become a suffix in brackets: "-2" after the first 15
    // characters gives " (2)". A lone "-" at the end, or anything else there, falls to the next
    // branch and returns the name as it is.
    if (run.size() > 16 && run[15] == '-') {
        title += " (" + run.substr(16) + ")";
    } else if (run.size() != 15) {
        return run;
    }
    return title;
}

void ShowRestorePage() {
    WindowRegistry& windows = Program().windows;
    if (EnsureResultPage(windows.restorePage, "nbRestoreClass", RestorePageWndProc,
                         ID_PAGE_RESTORE) == 0) {
        return;
    }
    // The page must exist by now, because FillRuns writes to the list handle that CreatePage
    // stored. Filling comes before turning, so the page comes up with its current runs.
    FillRuns();
    WinSendMsg(windows.notebook, BKM_TURNTOPAGE, MPFROMLONG(windows.restorePage.pageId), nullptr);
    WinSetFocus(HWND_DESKTOP, windows.restorePage.list);
}

// Uses none of the restore page's windows, so it works before that page has been made. With no
// runs the text stays empty and clears the status line.
void ShowKeptBackups() {
    const ProgramState& program = Program();
    const std::vector<BackupRunSummary> runs = SummarizeBackupRuns(program.programDirectory);
    std::string text;
    if (!runs.empty()) {
        std::uint64_t bytes = 0;
        std::size_t entries = 0;
        for (const BackupRunSummary& run : runs) {
            bytes += run.bytes;
            entries += run.Entries();
        }
        // The verb changes with the number of runs and so is part of the word given to Plural: "1
        // Sicherung hält 3 Einträge", but "2 Sicherungen halten 1 Eintrag".
        text = Plural(runs.size(), "Sicherung hält ", "Sicherungen halten ") +
               Plural(entries, "Eintrag", "Einträge") + " (" + ByteSizeText(bytes) + ")";
    }
    ShowStatusText(program.windows.statusLine2, text.c_str());
}

MRESULT RestorePageWndProc(HWND window, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            CreatePage(window);
            return nullptr;
        case WM_SIZE:  // the page follows the notebook when the window is resized
            PlaceWindows(window, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
            return nullptr;
        case WM_COMMAND:
            return Command(SHORT1FROMMP(mp1));
        case WM_CONTROL:
            // LN_ENTER comes from a double click or the Enter key in the run list and does the
            // same as the button "Inhalt zeigen".
            if (SHORT1FROMMP(mp1) == ID_RUN_LIST && SHORT2FROMMP(mp1) == LN_ENTER) {
                ShowContents();
            }
            return nullptr;
        default:
            return WinDefWindowProc(window, msg, mp1, mp2);
    }
}
