#include "backup/BackupRestore.h"

#include <algorithm>
#include <memory>

#include "backup/ApplicationCopy.h"
#include "backup/BackupRun.h"
#include "backup/EntryMove.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileHandle.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Search.h"
#include "platform/prf/ProfileHandle.h"

namespace {

class NameCollector : public FolderEntrySink {
  public:
    explicit NameCollector(bool foldersOnly) : foldersOnly_(foldersOnly) {}
    void Add(std::string_view name, ULONG attributes) override {
        if (!foldersOnly_ || (attributes & FILE_DIRECTORY) != 0) {
            names.emplace_back(name);
        }
    }
    std::vector<std::string> names;

  private:
    bool foldersOnly_;
};

bool Exists(const std::string& path) {
    FILESTATUS3 status;
    return DosQueryPathInfo(path, FIL_STANDARD, &status) == NO_ERROR;
}

std::string ErrorReason(const char* what, APIRET error) {
    return std::string(what) + " (error " + std::to_string(error) + ")";
}

// Restores one entry; the reason when it stays in the run.
class RunRestore {
  public:
    RunRestore(HAB hab, std::string folder) : hab_(hab), folder_(std::move(folder)) {}

    std::optional<std::string> Restore(const BackupEntry& entry) {
        switch (entry.kind) {
            case BackupKind::ConfigSys:
                return RestoreConfigSys(entry.name);
            case BackupKind::Application:
                return RestoreApplication(entry.name);
            case BackupKind::Folder:
                return RestoreFolder(entry);
            case BackupKind::File:
                return RestoreFile(entry);
        }
        return "unknown entry";
    }

    // A read-only folder takes no new entries: it becomes so once everything is back.
    void FinishFolders() {
        for (const std::string& folder : readOnlyFolders_) {
            FILESTATUS3 status;
            if (DosQueryPathInfo(folder, FIL_STANDARD, &status) == NO_ERROR) {
                status.attrFile |= FILE_READONLY;
                DosSetPathInfo(folder, FIL_STANDARD, &status);
            }
        }
    }

    void CloseProfile() { profile_.reset(); }

  private:
    std::string InRun(std::string_view name) const { return WorkFilePath(folder_, name); }

    std::optional<std::string> RestoreConfigSys(const std::string& live) {
        const auto now = ReadWholeFile(live);
        const auto before = ReadWholeFile(InRun(kKeptConfigSys));
        const auto written = ReadWholeFile(InRun(kReplacingConfigSys));
        if (!before || !written) {
            return "missing in the backup";
        }
        if (now == before) {
            return std::nullopt;
        }
        if (now != written) {
            return "changed since the delete; not replaced";
        }
        if (const APIRET error = DosCopy(InRun(kKeptConfigSys), live, DCPY_EXISTING);
            error != NO_ERROR) {
            return ErrorReason("cannot be replaced", error);
        }
        return std::nullopt;
    }

    // Opened at the first application only: a missing profile would be made by the open.
    HINI Profile() {
        if (!profile_) {
            profile_ = std::make_unique<ProfileHandle>(hab_, InRun(kKeptProfile));
        }
        return profile_->get();
    }

    std::optional<std::string> RestoreApplication(const std::string& application) {
        const HINI kept = Profile();
        if (kept == 0 || !HasApplication(kept, application)) {
            return "missing in the backup";
        }
        if (HasApplication(HINI_USERPROFILE, application)) {
            return "exists in the user profile; not replaced";
        }
        if (!CopyApplication(kept, HINI_USERPROFILE, application)) {
            PrfWriteProfileData(HINI_USERPROFILE, application.c_str(), nullptr, nullptr, 0);
            return "cannot be written to the user profile";
        }
        PrfWriteProfileData(kept, application.c_str(), nullptr, nullptr, 0);
        return std::nullopt;
    }

    std::optional<std::string> RestoreFolder(const BackupEntry& entry) {
        FILESTATUS3 status;
        if (DosQueryPathInfo(entry.name, FIL_STANDARD, &status) == NO_ERROR) {
            // A folder made again since holds what was new there: the backup joins it.
            if ((status.attrFile & FILE_DIRECTORY) == 0) {
                return "a file is there now; not replaced";
            }
            return std::nullopt;
        }
        if (const APIRET error = DosCreateDir(entry.name); error != NO_ERROR) {
            return ErrorReason("cannot be made", error);
        }
        if ((entry.attributes & FILE_READONLY) != 0) {
            readOnlyFolders_.push_back(entry.name);
        }
        return std::nullopt;
    }

    std::optional<std::string> RestoreFile(const BackupEntry& entry) {
        const std::string stored = StoredFilePath(folder_, entry.store);
        if (!Exists(stored)) {
            // Recorded before the move: a run that ended between the two left the file in place.
            return Exists(entry.name) ? std::nullopt
                                      : std::optional<std::string>("missing in the backup");
        }
        if (Exists(entry.name)) {
            return "exists; not replaced";
        }
        if (const APIRET error = MoveEntry(stored, entry.name); error != NO_ERROR) {
            return ErrorReason("cannot be moved back", error);
        }
        return std::nullopt;
    }

    HAB hab_;
    std::string folder_;
    std::unique_ptr<ProfileHandle> profile_;
    std::vector<std::string> readOnlyFolders_;
};

std::string RunFolder(const std::string& programDirectory, const std::string& run) {
    return WorkFilePath(WorkFilePath(programDirectory, kBackupFolder), run);
}

// Removes a run that went back whole, with what is left in it (manifest, kept files, and what
// the profile functions keep beside a profile).
void RemoveRunFolder(const std::string& folder) {
    NameCollector groups(true);
    ListFolder(folder, FILE_DIRECTORY, groups);
    for (const std::string& group : groups.names) {
        RemoveRunFolder(WorkFilePath(folder, group));  // the groups of stored files
    }
    NameCollector left(false);
    ListFolder(folder, FILE_HIDDEN | FILE_SYSTEM, left);
    for (const std::string& name : left.names) {
        DeleteFileWhole(WorkFilePath(folder, name));
    }
    DosDeleteDir(folder);
}

}  // namespace

bool RestoreReport::AllRestored() const {
    return manifestRead &&
           std::all_of(outcomes.begin(), outcomes.end(),
                       [](const RestoreOutcome& outcome) { return outcome.restored; });
}

std::vector<std::string> ListBackupRuns(const std::string& programDirectory) {
    NameCollector runs(true);
    ListFolder(WorkFilePath(programDirectory, kBackupFolder), FILE_DIRECTORY, runs);
    std::sort(runs.names.begin(), runs.names.end());
    return runs.names;
}

std::optional<std::vector<BackupEntry>> ReadBackupRun(const std::string& programDirectory,
                                                      const std::string& run) {
    return ReadManifest(RunFolder(programDirectory, run));
}

RestoreReport RestoreBackupRun(HAB hab, const std::string& programDirectory,
                               const std::string& run) {
    RestoreReport report;
    const std::string folder = RunFolder(programDirectory, run);
    const auto entries = ReadManifest(folder);
    if (!entries) {
        return report;
    }
    report.manifestRead = true;
    // The reverse of the order of removal: a folder before what it held, as they were.
    std::vector<BackupEntry> left;
    RunRestore restore(hab, folder);
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        const std::optional<std::string> reason = restore.Restore(*entry);
        report.outcomes.push_back({*entry, !reason, reason.value_or("")});
        if (reason) {
            left.insert(left.begin(), *entry);
        }
    }
    restore.FinishFolders();
    restore.CloseProfile();
    if (left.empty()) {
        RemoveRunFolder(folder);
    } else {
        WriteManifest(folder, left);
    }
    return report;
}
