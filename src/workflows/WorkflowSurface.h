// What the three workflows need of the user interface, so that one implementation of each runs
// behind the main window and behind quorin-cli alike. The main window answers with its notebook,
// pages, lists and action controls; the command-line tool with a terminal and the work files.
#pragma once

#include <string>
#include <string_view>

#include "core/Settings.h"
#include "platform/pm/Types.h"

// A list whose selected items the delete acts on, the first selected item first: the
// file-changes list or the application list of the profile page.
class SelectionList {
  public:
    // The index of the first selected item after `after` (LIT_FIRST: the first), or LIT_NONE.
    virtual LONG NextSelected(LONG after) = 0;
    // The whole text of an item, however long.
    virtual std::string ItemText(LONG index) = 0;
    virtual void Deselect(LONG index) = 0;
    virtual void Remove(LONG index) = 0;

  protected:
    ~SelectionList() = default;
};

// The program's settings at the moment a workflow starts.
struct WorkflowSettings {
    std::string programDirectory;
    Options options;
    ULONG findAttributes = 0;  // the find-attribute mask
};

class WorkflowSurface {
  public:
    virtual WorkflowSettings Settings() = 0;
    // The window that owns the file messages of the delete (the main client window).
    virtual HWND MainWindow() = 0;

    // Save, find and delete in this order, each push-button before its menu item.
    virtual void DisableActions() = 0;
    // The save controls alone: the push-button, then the menu item.
    virtual void EnableSave() = 0;
    // The actions that the work files allow, as the start-up check decides: after an action
    // that stopped on an error, the cycle goes on from where its files stand.
    virtual void EnableFromWorkFiles() = 0;
    // Asked before a save would replace the work files of a find whose installation has not been
    // deleted: true when the save may go on.
    virtual bool ConfirmReplacingFoundChanges(HWND owner) = 0;
    // Status line 1, redrawn once.
    virtual void ShowStatus(const char* text) = 0;
    // While the delete's worker runs, the window shows its main page with the progress and
    // offers "Abbruch" on the delete's push-button (its menu item stays disabled); afterwards the
    // push-button is itself again, disabled.
    virtual void ShowDeleteRunning(bool running) = 0;

    // The result pages. Emptying a list of a page that is not in the notebook does nothing.
    virtual void EmptyFileList() = 0;
    virtual void EmptyConfigList() = 0;
    virtual void EnsureConfigPage() = 0;
    virtual void EnsureFilePage() = 0;
    // The profile page, emptied and filled from the profile file `fileName` (a bare name).
    virtual void FillProfilePage(HAB anchorBlock, std::string_view fileName) = 0;
    // On a plain machine (no CONFIG.SYS), in place of FillProfilePage once the CONFIG.SYS page
    // exists: the profile page is made empty, and it and the CONFIG.SYS page say that there is
    // nothing to compare instead of staying empty. The command line prints the empty heading
    // of the profile page alone: the find's first box has said it.
    virtual void ShowPlainMachine() = 0;
    // The lists the delete acts on; nullptr while their page is not in the notebook.
    virtual SelectionList* FileList() = 0;
    virtual SelectionList* ApplicationList() = 0;
    // Takes the file-system, profile and CONFIG.SYS pages out of the notebook, in this order,
    // and clears their flags.
    virtual void RemoveResultPages() = 0;
    // A result file of the find (CONFIG.DIF, DIFF.INI) that could not be written although its
    // comparison ran. The window says nothing beyond the comparisons' own boxes; the command line
    // names the file and fails.
    virtual void ResultNotWritten(std::string_view file) = 0;

  protected:
    ~WorkflowSurface() = default;
};
