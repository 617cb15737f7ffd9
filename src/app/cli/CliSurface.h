// The workflows' view of quorin-cli: no action controls and no notebook. Status texts are
// progress on standard error; each result page is a heading on standard output, under which the
// session prints the lines of its list; the lists the delete acts on are the work files' entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "workflows/WorkflowSurface.h"

// Entries of a work file as a list, every entry selected; the delete asks about each itself.
class EntrySelection final : public SelectionList {
  public:
    explicit EntrySelection(std::vector<std::string> entries);

    LONG NextSelected(LONG after) override;
    std::string ItemText(LONG index) override;
    void Deselect(LONG index) override;
    void Remove(LONG index) override;

  private:
    std::vector<std::string> entries_;
    std::vector<bool> left_;  // deselected or removed: never selected again
};

class CliSurface final : public WorkflowSurface {
  public:
    explicit CliSurface(CliSession& session) : session_(session) {}

    // The lists that the delete walks; without them it walks none.
    void SetLists(std::unique_ptr<EntrySelection> files,
                  std::unique_ptr<EntrySelection> applications);

    WorkflowSettings Settings() override;
    HWND MainWindow() override { return session_.window(); }
    void DisableActions() override {}
    void EnableSave() override {}
    void EnableFromWorkFiles() override {}
    // Only with --force: a script must not replace what a find found by accident.
    bool ConfirmReplacingFoundChanges(HWND owner) override;
    void AllowReplacingFoundChanges() { replaceFoundChanges_ = true; }
    void ShowStatus(const char* text) override;
    void ShowDeleteRunning(bool) override {}
    void EmptyFileList() override {}
    void EmptyConfigList() override {}
    void EnsureConfigPage() override;
    void EnsureFilePage() override;
    void FillProfilePage(HAB anchorBlock, std::string_view fileName) override;
    void ShowPlainMachine() override;
    SelectionList* FileList() override { return files_.get(); }
    SelectionList* ApplicationList() override { return applications_.get(); }
    void RemoveResultPages() override {}
    void ResultNotWritten(std::string_view file) override { notWritten_.emplace_back(file); }

    // The result files that could not be written, in the order met.
    const std::vector<std::string>& notWritten() const { return notWritten_; }

  private:
    CliSession& session_;
    std::unique_ptr<EntrySelection> files_;
    std::unique_ptr<EntrySelection> applications_;
    std::vector<std::string> notWritten_;
    bool replaceFoundChanges_ = false;
};

// The lines of DIFFDATA.DAT in the program directory; false when the file cannot be read to its
// end or holds a damaged record: a delete run from a script acts on none of it then.
bool ReadChangeLines(const std::string& programDirectory, std::vector<std::string>& lines);

// The applications of the profile file `fileName` (a bare name is looked for in the current
// directory); none when it does not exist or cannot be read. The file is never created.
std::vector<std::string> ProfileApplications(std::string_view fileName);
