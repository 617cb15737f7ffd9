#include "workflows/DeleteProgram.h"

#include <algorithm>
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
#include "platform/dos/Trees.h"
#include "platform/pm/Controls.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/prf/Profile.h"
#include "workflows/ActionLock.h"
#include "workflows/AttributeReset.h"
#include "workflows/DeleteGuard.h"
#include "workflows/ForceDelete.h"
#include "workflows/NotDeleted.h"
#include "workflows/PlainMachine.h"

namespace {

// Said after the path when a path could name two host entries that differ only in letter case.
constexpr std::string_view kAmbiguousPath =
    "\n(mehrere Einträge, die sich nur in Groß- und Kleinschreibung unterscheiden)";

constexpr std::string_view kNotCompleted =
    "Programm löschen wurde nicht abgeschlossen:\n"
    "nicht alles Bestätigte konnte gelöscht werden.\n"
    "Die Arbeitsdateien bleiben erhalten: beheben Sie\n"
    "die Ursache und wählen Sie \"Programm löschen\" erneut.\n\n";

// Only a path of the form "X:\..." is acted on: anything else (a damaged list line) would be
// taken relative to the current directory.
bool IsDriveAbsolute(std::string_view path) {
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
}

bool IsReadOnly(const FILEFINDBUF3& found) {
    return (found.attrFile & FILE_READONLY) != 0;
}

// Gives a folder its read-only attribute back, after it could not be removed.
void MakeReadOnly(const std::string& folder) {
    FILESTATUS3 status;
    if (DosQueryPathInfo(folder, FIL_STANDARD, &status) == NO_ERROR) {
        status.attrFile |= FILE_READONLY;
        DosSetPathInfo(folder, FIL_STANDARD, &status);
    }
}

// The walk over the selected items of the file list. Every question is asked first, in the order
// of the list; then the confirmed entries go in that order: files at once, folders only collected,
// since the entries inside them come after them in the list. A new folder confirmed with
// everything it holds goes whole (one rename into the backup, or one pass like `rm -rf`), where
// the host shows it holding exactly what was confirmed. An item whose entry could not be deleted
// stays in the list, deselected, so that the next delete finds it again.
class FileWalk {
  public:
    // With a backup run, what would be deleted is moved into it instead.
    FileWalk(HWND commandWindow, BackupRun* backup, const DeleteGuard& guard,
             NotDeleted& notDeleted)
        : commandWindow_(commandWindow),
          backup_(backup),
          notDeleted_(notDeleted),
          guard_(guard),
          variants_(guard.ExactNames()) {}

    void Run(SelectionList& list) {
        Ask(list);
        for (std::size_t next = 0; next < confirmed_.size();) {
            next = Act(next);
        }
        // From the last item back, so that each index still names its item.
        for (auto item = confirmed_.rbegin(); item != confirmed_.rend(); ++item) {
            if (item->gone) {
                list.Remove(item->index);
            }
        }
    }

    // Removes the collected directories, the last confirmed first: a new subdirectory comes
    // after its new parent in the list, so it is empty and gone when the parent's turn comes.
    // A folder that still holds entries the user kept stays; that is no failure of the delete.
    void RemoveDirectories() {
        for (auto directory = pending_.rbegin(); directory != pending_.rend(); ++directory) {
            const bool removed = backup_ != nullptr ? backup_->KeepFolder(directory->path)
                                                    : DosDeleteDir(directory->path) == NO_ERROR;
            if (!removed) {
                if (directory->wasReadOnly) {
                    MakeReadOnly(directory->path);
                }
                notDeleted_.Add(IDS_CANNOT_DELETE, directory->path);
            }
        }
        pending_.clear();
    }

    // Whether every confirmed file went (or was kept).
    bool Completed() const { return !failed_; }

  private:
    struct PendingFolder {
        std::string path;
        bool wasReadOnly = false;
    };
    struct Confirmed {
        LONG index;
        std::string path;
        bool gone = false;  // taken out of the list at the end
    };

    // Every selected new entry is asked about; each leaves the selection, and those confirmed
    // are collected.
    void Ask(SelectionList& list) {
        for (LONG index = list.FirstSelected(); index != LIT_NONE; index = list.FirstSelected()) {
            const std::string text = list.ItemText(index);
            list.Deselect(index);
            if (text.empty() || text.front() != 'n') {
                continue;
            }
            std::string path = text.substr(std::min(text.size(), kNewEntryPrefix.size()));
            if (WinMessageBox(HWND_DESKTOP, commandWindow_, path, "Lösche Datei :", 0,
                              MB_OKCANCEL | MB_MOVEABLE) == MBID_OK) {
                confirmed_.push_back({index, std::move(path)});
            }
        }
    }

    // The end of the confirmed entries below the folder at `first`: they follow it in the list.
    std::size_t EndOfFolder(std::size_t first) const {
        const std::string prefix = confirmed_[first].path + '\\';
        std::size_t end = first + 1;
        while (end < confirmed_.size() && confirmed_[end].path.starts_with(prefix)) {
            ++end;
        }
        return end;
    }

    // Acts on the confirmed entry at `at`; the next one to act on.
    std::size_t Act(std::size_t at) {
        Confirmed& item = confirmed_[at];
        const std::string& path = item.path;
        if (variants_.IsAmbiguous(path)) {
            notDeleted_.Add(IDS_CANNOT_DELETE, path, kAmbiguousPath);
            return at + 1;
        }
        // The name is looked up as it stands: '*' and '?' are bytes of a Linux name here. FIFOs,
        // sockets and device nodes are system entries, deleted like files.
        FILEFINDBUF3 found;
        if (!IsDriveAbsolute(path) ||
            DosFindEntry(path, FILE_DIRECTORY | FILE_SYSTEM, &found) != NO_ERROR) {
            // Below a folder that went in part, the entry went with it.
            item.gone = !partlyGone_.empty() && IsPathOrBelow(path, partlyGone_, false);
            if (!item.gone) {
                notDeleted_.Add(IDS_CANNOT_FIND, path);
            }
            return at + 1;
        }
        if (const std::string_view reason = guard_.Refusal(path); !reason.empty()) {
            notDeleted_.Add(IDS_CANNOT_DELETE, path, reason);
            return at + 1;
        }
        if ((found.attrFile & FILE_DIRECTORY) != 0) {
            const std::size_t end = EndOfFolder(at);
            if (TakeWhole(at, end, found.attrFile)) {
                for (std::size_t below = at; below < end; ++below) {
                    confirmed_[below].gone = true;
                }
                return end;
            }
            // Every folder is a folder, also a read-only one: it loses that attribute now, so
            // that the entries inside it can go before it does.
            if (IsReadOnly(found)) {
                ResetFileAttributes(path, path.size());
            }
            pending_.push_back({path, IsReadOnly(found)});
            item.gone = true;
            return at + 1;
        }
        item.gone = backup_ != nullptr ? backup_->KeepFile(path, found.attrFile)
                                       : ForceDelete(path) == NO_ERROR;
        if (!item.gone) {
            notDeleted_.Add(IDS_CANNOT_DELETE, path);
            failed_ = true;
        }
        return at + 1;
    }

    // Takes the folder at `at` with the confirmed entries up to `end`, when they are all it holds.
    // Names are compared exactly, so only where the list spells them as the host does.
    bool TakeWhole(std::size_t at, std::size_t end, ULONG attributes) {
        if (!guard_.ExactNames() || !wholeFolders_) {
            return false;
        }
        const std::string& folder = confirmed_[at].path;
        std::vector<std::string> held;
        if (DosListTree(folder, held) != NO_ERROR || held.size() != end - at - 1) {
            return false;
        }
        std::vector<std::string> listed;
        listed.reserve(held.size());
        for (std::size_t below = at + 1; below < end; ++below) {
            listed.push_back(confirmed_[below].path);
        }
        std::sort(held.begin(), held.end());
        std::sort(listed.begin(), listed.end());
        if (held != listed || !guard_.MayTakeWhole(folder, held)) {
            return false;
        }
        if (backup_ != nullptr) {
            // A folder that no rename can take (another file system, no room for the run on
            // it) makes none of the others any likelier: they go entry by entry.
            wholeFolders_ = backup_->KeepTree(folder, attributes);
            return wholeFolders_;
        }
        if (DosDeleteTree(folder) == NO_ERROR) {
            return true;
        }
        partlyGone_ = folder;
        return false;
    }

    HWND commandWindow_;
    BackupRun* backup_;
    NotDeleted& notDeleted_;
    const DeleteGuard& guard_;
    CaseVariantCheck variants_;
    std::vector<Confirmed> confirmed_;
    std::vector<PendingFolder> pending_;
    std::string partlyGone_;  // a folder whose removal as a whole stopped part way
    bool wholeFolders_ = true;
    bool failed_ = false;
};

// Removes the selected applications from the user profile, each confirmed on its own as every
// file is; the system profile is never changed. False when one could not be removed.
bool RemoveApplications(SelectionList& list, HWND commandWindow, BackupRun* backup,
                        NotDeleted& notDeleted) {
    bool completed = true;
    for (LONG index = list.FirstSelected(); index != LIT_NONE; index = list.FirstSelected()) {
        const std::string application = list.ItemText(index);
        if (WinMessageBox(HWND_DESKTOP, commandWindow, application, "Lösche Anwendung :", 0,
                          MB_OKCANCEL | MB_MOVEABLE) != MBID_OK) {
            list.Deselect(index);
            continue;
        }
        const bool removed =
            backup != nullptr
                ? backup->KeepApplication(application)
                : PrfWriteProfileData(HINI_USERPROFILE, application.c_str(), nullptr, nullptr, 0);
        if (!removed) {
            notDeleted.Add(IDS_CANNOT_DELETE, application);
            completed = false;
            list.Deselect(index);
            continue;
        }
        list.Remove(index);
    }
    return completed;
}

// NoConfigSys: a plain machine, with no CONFIG.SYS to put back and no profile copies.
enum class ConfigRestore { Restored, NothingSaved, Failed, NoConfigSys };

// CONFIG.SAV over the live CONFIG.SYS, replaced as a whole or not at all. With a backup run, a
// CONFIG.SYS that cannot be kept is not replaced. Without a CONFIG.SAV there is nothing to lose
// by going on, and nothing a second attempt could do better.
ConfigRestore RestoreConfigSys(const std::string& programDirectory, BackupRun* backup) {
    if (IsPlainMachine()) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, PlainDeleteText(), "Programm löschen", 0,
                      MB_OK | MB_INFORMATION);
        return ConfigRestore::NoConfigSys;
    }
    const std::string saved = WorkFilePath(programDirectory, kConfigBackupFile);
    FILESTATUS3 status;
    const bool nothingSaved =
        DosQueryPathInfo(saved, FIL_STANDARD, &status) == ERROR_FILE_NOT_FOUND;
    const bool replaced =
        !nothingSaved &&
        (backup != nullptr ? backup->ReplaceConfigSys(saved, BootConfigSysPath())
                           : DosCopy(saved, BootConfigSysPath(), DCPY_EXISTING) == NO_ERROR);
    if (replaced) {
        return ConfigRestore::Restored;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Fehler beim Überschreiben der Datei CONFIG.SYS !",
                  "Quorin Nuvel", 0, MB_OK | MB_ERROR);
    return nothingSaved ? ConfigRestore::NothingSaved : ConfigRestore::Failed;
}

// The work files of the cycle, once it has been taken back.
void RemoveWorkFiles(HWND mainWindow, const std::string& directory, ConfigRestore config) {
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kChangesFile));
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kSnapshotFile));
    if (config == ConfigRestore::NoConfigSys) {
        return;
    }
    if (config == ConfigRestore::Restored) {
        ForceDeleteFile(mainWindow, WorkFilePath(directory, kConfigBackupFile));
    }
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kUserProfileCopy));
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kSystemProfileCopy));
    // Under the bare name it was written and deleted by before: with another current directory
    // than the program directory, a path in the program directory would miss it.
    ForceDeleteFile(mainWindow, kProfileChangesFile);
    ForceDeleteFile(mainWindow, WorkFilePath(directory, kConfigChangesFile));
}

// A delete that stopped before its end: the work files stay as they are, so that the same delete
// can be run again once the cause is gone, and the actions are those the work files allow.
bool StopUnfinished(WorkflowSurface& surface, HWND commandWindow, std::string_view reason) {
    if (!reason.empty()) {
        WinMessageBox(HWND_DESKTOP, commandWindow, reason, "Quorin Nuvel", 0, MB_OK | MB_ERROR);
    }
    PostStatusText(commandWindow, "Löschen nicht abgeschlossen !");
    surface.EnableFromWorkFiles();
    return false;
}

}  // namespace

bool DeleteProgram(WorkflowSurface& surface, HWND commandWindow) {
    const WorkflowSettings settings = surface.Settings();
    const std::string& directory = settings.programDirectory;
    const auto lock = LockForAction(commandWindow, directory);
    if (!lock) {
        return false;
    }
    surface.DisableActions();
    PostStatusText(commandWindow, "");
    const HWND mainWindow = surface.MainWindow();
    DeleteGuard guard;
    if (!guard.Load(mainWindow, directory)) {
        return StopUnfinished(surface, commandWindow, {});
    }
    std::optional<BackupRun> backup;
    if (settings.options.Backup != 0) {
        backup.emplace(WinQueryAnchorBlock(mainWindow), directory);
    }
    BackupRun* const keep = backup ? &*backup : nullptr;

    // CONFIG.SYS goes back first: when it cannot, nothing else has been touched yet, and the
    // saved configuration stays with every other work file for the next attempt.
    const ConfigRestore config = RestoreConfigSys(directory, keep);
    if (config == ConfigRestore::Failed) {
        return StopUnfinished(surface, commandWindow, {});
    }
    NotDeleted notDeleted(mainWindow);
    FileWalk walk(commandWindow, keep, guard, notDeleted);
    if (SelectionList* files = surface.FileList()) {
        walk.Run(*files);
    }
    walk.RemoveDirectories();
    bool completed = walk.Completed();
    if (SelectionList* applications = surface.ApplicationList()) {
        completed = RemoveApplications(*applications, commandWindow, keep, notDeleted) && completed;
    }
    if (!completed) {
        return StopUnfinished(surface, commandWindow,
                              std::string(kNotCompleted) + notDeleted.Lines());
    }
    notDeleted.Show();

    RemoveWorkFiles(mainWindow, directory, config);
    PostStatusText(commandWindow, "Löschen beendet !");
    surface.EnableSave();
    surface.RemoveResultPages();
    return true;
}
