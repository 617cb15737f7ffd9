#include "workflows/DeleteProgram.h"

#include <optional>
#include <string>
#include <vector>

#include "backup/BackupRun.h"
#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"
#include "platform/dos/Search.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/prf/Profile.h"
#include "workflows/ForceDelete.h"

namespace {

// Said after the path when a path could name two host entries that differ only in letter case.
constexpr std::string_view kAmbiguousPath =
    "\n(mehrere Einträge, die sich nur in Groß- und Kleinschreibung unterscheiden)";

// Only a path of the form "X:\..." is acted on: anything else (a damaged list line) would be
// taken relative to the current directory.
bool IsDriveAbsolute(std::string_view path) {
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

// The walk over the selected items of the file list: files go at once, directories are only
// collected, since the entries inside them come after them in the list.
class FileWalk {
  public:
    // With a backup run, what would be deleted is moved into it instead.
    FileWalk(HWND commandWindow, HWND mainWindow, BackupRun* backup)
        : commandWindow_(commandWindow), mainWindow_(mainWindow), backup_(backup) {}

    void Run(SelectionList& list) {
        for (LONG index = list.FirstSelected(); index != LIT_NONE; index = list.FirstSelected()) {
            const std::string text = list.ItemText(index);
            if (text.empty() || text.front() != 'n') {
                list.Deselect(index);
                continue;
            }
            const std::string path = text.substr(std::min(text.size(), kNewEntryPrefix.size()));
            if (WinMessageBox(HWND_DESKTOP, commandWindow_, path, "Lösche Datei :", 0,
                              MB_OKCANCEL | MB_MOVEABLE) != MBID_OK) {
                list.Deselect(index);
                continue;
            }
            Act(list, index, path);
        }
    }

    // Removes the collected directories, the last confirmed first: a new subdirectory comes
    // after its new parent in the list, so it is empty and gone when the parent's turn comes.
    void RemoveDirectories() {
        for (auto directory = pending_.rbegin(); directory != pending_.rend(); ++directory) {
            const bool removed = backup_ != nullptr ? backup_->KeepFolder(*directory)
                                                    : DosDeleteDir(*directory) == NO_ERROR;
            if (!removed) {
                ShowFileMessage(FileMessageFamily::MainWindow, mainWindow_, IDS_CANNOT_DELETE,
                                *directory);
            }
        }
        pending_.clear();
    }

  private:
    void Act(SelectionList& list, LONG index, const std::string& path) {
        if (variants_.IsAmbiguous(path)) {
            list.Deselect(index);
            ShowFileMessage(FileMessageFamily::MainWindow, mainWindow_, IDS_CANNOT_DELETE,
                            path + std::string(kAmbiguousPath));
            return;
        }
        // The name is looked up as it stands: '*' and '?' are bytes of a Linux name here.
        FILEFINDBUF3 found;
        if (!IsDriveAbsolute(path) || DosFindEntry(path, FILE_DIRECTORY, &found) != NO_ERROR) {
            list.Deselect(index);
            ShowFileMessage(FileMessageFamily::MainWindow, mainWindow_, IDS_CANNOT_FIND, path);
            return;
        }
        // Exactly a plain directory, as the walker descends only into such: anything else is
        // deleted as a file, a symbolic link as the link itself.
        if (found.attrFile == FILE_DIRECTORY) {
            pending_.push_back(path);
        } else if (backup_ == nullptr) {
            ForceDeleteFile(mainWindow_, path);
        } else if (!backup_->KeepFile(path)) {
            ShowFileMessage(FileMessageFamily::MainWindow, mainWindow_, IDS_CANNOT_DELETE, path);
        }
        list.Remove(index);
    }

    HWND commandWindow_;
    HWND mainWindow_;
    BackupRun* backup_;
    CaseVariantCheck variants_;
    std::vector<std::string> pending_;
};

// Removes the selected applications from the user profile; the system profile is never changed.
void RemoveApplications(SelectionList& list, HWND mainWindow, BackupRun* backup) {
    for (LONG index = list.FirstSelected(); index != LIT_NONE; index = list.FirstSelected()) {
        const std::string application = list.ItemText(index);
        const bool removed =
            backup != nullptr
                ? backup->KeepApplication(application)
                : PrfWriteProfileData(HINI_USERPROFILE, application.c_str(), nullptr, nullptr, 0);
        if (!removed) {
            ShowFileMessage(FileMessageFamily::MainWindow, mainWindow, IDS_CANNOT_DELETE,
                            application);
        }
        list.Remove(index);
    }
}

// CONFIG.SAV over the live CONFIG.SYS, replaced as a whole or not at all; true when it was. With
// a backup run, a CONFIG.SYS that cannot be kept is not replaced.
bool RestoreConfigSys(const std::string& programDirectory, BackupRun* backup) {
    const std::string saved = WorkFilePath(programDirectory, kConfigBackupFile);
    const bool replaced = backup != nullptr
                              ? backup->ReplaceConfigSys(saved, BootConfigSysPath())
                              : DosCopy(saved, BootConfigSysPath(), DCPY_EXISTING) == NO_ERROR;
    if (replaced) {
        return true;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Fehler beim Überschreiben der Datei CONFIG.SYS !",
                  "Quorin Nuvel", 0, MB_OK | MB_ERROR);
    return false;
}

}  // namespace

void DeleteProgram(WorkflowSurface& surface, HWND commandWindow) {
    surface.DisableActions();
    PostStatusText(commandWindow, "");
    const HWND mainWindow = surface.MainWindow();
    const WorkflowSettings settings = surface.Settings();
    const std::string& directory = settings.programDirectory;
    std::optional<BackupRun> backup;
    if (settings.options.Backup != 0) {
        backup.emplace(WinQueryAnchorBlock(mainWindow), directory);
    }
    BackupRun* const keep = backup ? &*backup : nullptr;

    FileWalk walk(commandWindow, mainWindow, keep);
    if (SelectionList* files = surface.FileList()) {
        walk.Run(*files);
    }
    walk.RemoveDirectories();
    if (SelectionList* applications = surface.ApplicationList()) {
        RemoveApplications(*applications, mainWindow, keep);
    }

    ForceDeleteFile(mainWindow, WorkFilePath(directory, kChangesFile));
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kSnapshotFile));
    // The saved configuration is given up only once it is back in place.
    if (RestoreConfigSys(directory, keep)) {
        ForceDeleteFile(mainWindow, WorkFilePath(directory, kConfigBackupFile));
    }
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kUserProfileCopy));
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kSystemProfileCopy));
    // Under the bare name it was written and deleted by before: with another current directory
    // than the program directory, a path in the program directory would miss it.
    ForceDeleteFile(mainWindow, kProfileChangesFile);
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kConfigChangesFile));

    PostStatusText(commandWindow, "Löschen beendet !");
    surface.EnableSave();
    surface.RemoveResultPages();
}
