/*
 * Gives the workflows their view of the main window. They call the WorkflowSurface interface, and
 * MainWindowActions turns each call into messages to the notebook, lists and buttons whose handles
 * are in Program(). Selected lines are reached through ListBoxSelection, which wraps the list box
 * of a result page. Pages may be missing at any time, so a page's exists flag is tested before its
 * list or page ID is used.
 */
#include "ui/WindowSurface.h"

#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/ActionControls.h"
#include "ui/PlainMachinePages.h"
#include "ui/ProfilePage.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"

namespace {

constexpr std::string_view kReplacingFoundChanges =
    "Die letzte Installation wurde analysiert,\n"
    "aber nicht gelöscht. Wenn Sie das System\n"
    "jetzt neu sichern, gehört das installierte\n"
    "Programm danach zum gesicherten System:\n"
    "Quorin kann es dann nicht mehr löschen.\n"
    "\n"
    "System trotzdem neu sichern ?";

// A list box of a result page, through the messages of the window layer. Indexes are LONGs: a
// file list can hold more lines than a SHORT counts.
class ListBoxSelection final : public SelectionList {
  public:
    explicit ListBoxSelection(HWND list) : list_(list) {}

    // Searches behind the given index. LIT_FIRST starts at the top, and LIT_NONE comes back when
    // no further line is selected.
    LONG NextSelected(LONG after) override {
        return static_cast<LONG>(
            LONGFROMMR(WinSendMsg(list_, LM_QUERYSELECTION, MPFROMINDEX(after), nullptr)));
    }
    std::string ItemText(LONG index) override { return WinQueryLboxItemText(list_, index); }
    void Deselect(LONG index) override {
        WinSendMsg(list_, LM_SELECTITEM, MPFROMINDEX(index), MPFROMSHORT(FALSE));
    }
    void Remove(LONG index) override {
        WinSendMsg(list_, LM_DELETEITEM, MPFROMINDEX(index), nullptr);
    }

  private:
    HWND list_;
};

void EmptyList(const ResultPage& page) {
    if (page.exists) {
        WinSendMsg(page.list, LM_DELETEALL, nullptr, nullptr);
    }
}

// True when the page was there.
bool RemovePage(ResultPage& page) {
    if (!page.exists) {
        return false;
    }
    // BKA_SINGLE deletes this page alone and leaves those behind it in the notebook.
    WinSendMsg(Program().windows.notebook, BKM_DELETEPAGE, MPFROMLONG(page.pageId),
               MPFROMSHORT(BKA_SINGLE));
    // Only the flag is cleared; the list handle and page ID keep their old values and must not be
    // used until the page is made again.
    page.exists = false;
    return true;
}

class MainWindowActions final : public WorkflowSurface {
  public:
    WorkflowSettings Settings() override {
        const ProgramState& program = Program();
        return {program.programDirectory, program.options, program.findAttributeMask};
    }
    HWND MainWindow() override { return Program().windows.mainClient; }

    void DisableActions() override {
        EnableAction(Action::SaveSystem, FALSE);
        EnableAction(Action::FindChanges, FALSE);
        EnableAction(Action::DeleteProgram, FALSE);
    }
    void EnableSave() override { EnableAction(Action::SaveSystem, TRUE); }
    void EnableFromWorkFiles() override { EnableActionsOfWorkFiles(); }
    // MB_DEFBUTTON2 puts the default on "No", so a hasty Enter does not give up the chance to
    // delete the installed program. Any result but MBID_YES counts as a refusal.
    bool ConfirmReplacingFoundChanges(HWND owner) override {
        return WinMessageBox(HWND_DESKTOP, owner, kReplacingFoundChanges, "Quorin Nuvel", 0,
                             MB_YESNO | MB_WARNING | MB_DEFBUTTON2 | MB_MOVEABLE) == MBID_YES;
    }
    void ShowStatus(const char* text) override {
        ShowStatusText(Program().windows.statusLine1, text);
    }
    // One push-button serves both to start and to stop a deletion. At the end it gets its old text
    // back but stays disabled; enabling it again is left to a later call that judges the work
    // files.
    void ShowDeleteRunning(bool running) override {
        const WindowRegistry& windows = Program().windows;
        WinSetWindowText(windows.deleteButton, running ? "Abbruch" : "Programm löschen");
        WinEnableWindow(windows.deleteButton, running ? TRUE : FALSE);
        // The progress and the "Abbruch" are on the main page, not on the list asked from.
        if (running) {
            WinSendMsg(windows.notebook, BKM_TURNTOPAGE, MPFROMLONG(windows.mainPageId), nullptr);
        }
    }

    void EmptyFileList() override { EmptyList(Program().windows.filePage); }
    void EmptyConfigList() override { EmptyList(Program().windows.configPage); }
    // The leading :: reaches the free function of the same name. Without it the method would call
    // itself without end; the same holds for the file and profile pages below.
    void EnsureConfigPage() override { ::EnsureConfigPage(); }
    void EnsureFilePage() override { ::EnsureFilePage(); }
    void FillProfilePage(HAB anchorBlock, std::string_view fileName) override {
        ::FillProfilePage(anchorBlock, fileName);
    }
    void ShowPlainMachine() override { ShowPlainMachinePages(); }
    // Null when the page does not exist, which callers must check before walking the selection.
    SelectionList* FileList() override { return Selection(Program().windows.filePage, files_); }
    SelectionList* ApplicationList() override {
        return Selection(Program().windows.profilePage, applications_);
    }
    void ResultNotWritten(std::string_view) override {}
    void RemoveResultPages() override {
        WindowRegistry& windows = Program().windows;
        // Each removal is a statement of its own so that all three run. Joined by || in one
        // expression, the first page removed would stop the evaluation and leave the others
        // standing.
        const bool fileRemoved = RemovePage(windows.filePage);
        const bool profileRemoved = RemovePage(windows.profilePage);
        const bool configRemoved = RemovePage(windows.configPage);
        // The user deleted from a result page; the notebook would leave them on whatever page
        // came before it (the options), where "Löschen beendet !" is not to be seen.
        if (fileRemoved || profileRemoved || configRemoved) {
            WinSendMsg(windows.notebook, BKM_TURNTOPAGE, MPFROMLONG(windows.mainPageId), nullptr);
        }
    }

  private:
    // Points the given member at the page's present list, since a page made anew has a new handle.
    // The pointer stays owned by the surface, and the next call for the same page changes the
    // object it refers to.
    static SelectionList* Selection(const ResultPage& page, ListBoxSelection& selection) {
        if (!page.exists) {
            return nullptr;
        }
        selection = ListBoxSelection(page.list);
        return &selection;
    }

    // Two objects, so that the file list and the application list can be walked at the same time.
    ListBoxSelection files_{NULLHANDLE};
    ListBoxSelection applications_{NULLHANDLE};
};

}  // namespace

WorkflowSurface& MainWindowSurface() {
    // Made at the first call and shared by all callers, so pointers from FileList and
    // ApplicationList outlast a single workflow.
    static MainWindowActions surface;
    return surface;
}
