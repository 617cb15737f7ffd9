/*
 * Lets the save, find and delete workflows run without a window: what they would show goes to the
 * session's progress or to standard output, and what they would read from list boxes comes from
 * EntrySelection objects. A command fills those lists through SetLists, usually from
 * ReadChangeLines and ProfileApplications, before it starts the workflow. Indexes stay valid
 * throughout, since entries are only marked and not erased.
 */
#include "cli/CliSurface.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "cli/ProgressDisplay.h"
#include "core/ChangeRecords.h"
#include "core/EscapedText.h"
#include "core/WorkFiles.h"
#include "filesystem/ScanJob.h"
#include "platform/dos/FileHandle.h"
#include "platform/dos/Paths.h"
#include "platform/pm/Controls.h"
#include "platform/prf/ProfileStore.h"

namespace {

void PrintHeading(const char* page) {
    std::printf("[%s]\n", page);
}

}  // namespace

// left_ takes its size from the member entries_, not from the parameter, which has been moved from
// by then. This relies on entries_ being declared before left_.
EntrySelection::EntrySelection(std::vector<std::string> entries)
    : entries_(std::move(entries)), left_(entries_.size(), false) {}

// The search starts behind `after`, and a negative value starts it at entry 0. With three entries
// of which 1 is deselected, NextSelected(0) gives 2 and NextSelected(2) gives LIT_NONE.
LONG EntrySelection::NextSelected(LONG after) {
    for (auto index = static_cast<std::size_t>(std::max<LONG>(after + 1, 0));
         index < entries_.size(); ++index) {
        if (!left_[index]) {
            return static_cast<LONG>(index);
        }
    }
    return LIT_NONE;
}

// An index outside the list throws std::out_of_range, here and in Deselect.
std::string EntrySelection::ItemText(LONG index) {
    return entries_.at(static_cast<std::size_t>(index));
}

void EntrySelection::Deselect(LONG index) {
    left_.at(static_cast<std::size_t>(index)) = true;
}

void EntrySelection::Remove(LONG index) {
    // Nothing refers to a removed entry again; it only stops being selected.
    Deselect(index);
}

// The surface takes ownership and drops earlier lists, so a pointer got from FileList or
// ApplicationList does not survive a second call.
void CliSurface::SetLists(std::unique_ptr<EntrySelection> files,
                          std::unique_ptr<EntrySelection> applications) {
    files_ = std::move(files);
    applications_ = std::move(applications);
}

WorkflowSettings CliSurface::Settings() {
    return {session_.programDirectory(), session_.options(), FindAttributesFor(session_.options())};
}

bool CliSurface::ConfirmReplacingFoundChanges(HWND) {
    if (!replaceFoundChanges_) {
        session_.progress().Line(
            "quorin-cli: the last find has not been followed by a delete; a save now would make "
            "the installed program part of the saved system. Nothing was changed (give --force "
            "to save all the same, or run delete first)");
    }
    return replaceFoundChanges_;
}

void CliSurface::ShowStatus(const char* text) {
    session_.progress().Status(text);
}

void CliSurface::EnsureConfigPage() {
    PrintHeading("Config.Sys");
}

void CliSurface::EnsureFilePage() {
    PrintHeading("Dateisystem");
}

void CliSurface::FillProfilePage(HAB, std::string_view fileName) {
    // The heading is printed even when the profile has no applications or cannot be read.
    PrintHeading("USER.INI");
    for (const std::string& application : ProfileApplications(fileName)) {
        std::puts(EscapeControls(application).c_str());
    }
}

void CliSurface::ShowPlainMachine() {
    PrintHeading("USER.INI");
}

bool ReadChangeLines(const std::string& programDirectory, std::vector<std::string>& lines) {
    const std::optional<std::string> data =
        ReadWholeFile(WorkFilePath(programDirectory, kChangesFile));
    if (!data) {
        return false;
    }
    const ChangeRecordList changes = ReadChangeRecords(*data);
    if (!changes.complete) {
        return false;
    }
    // Cleared only once the whole file has been read, so that the caller's lines stay as they were
    // when this returns false.
    lines.clear();
    for (const ChangeRecord& record : changes.records) {
        lines.push_back(ChangeLine(record));
    }
    return true;
}

std::vector<std::string> ProfileApplications(std::string_view fileName) {
    std::string hostPath;
    if (ResolvePath(fileName, hostPath) != NO_ERROR) {
        return {};
    }
    // MissingFile::Fail makes a missing file an error here, so that asking for its applications
    // does not create it. The caller cannot tell that case from a profile without applications.
    const auto profile = prf::SharedProfile::Open(hostPath, prf::MissingFile::Fail);
    if (!profile) {
        return {};
    }
    std::vector<std::string> applications;
    for (const auto& application : profile->Contents().applications) {
        applications.push_back(application.name);
    }
    return applications;
}
