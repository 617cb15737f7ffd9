#include "backup/BackupRestore.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "backup/ApplicationCopy.h"
#include "backup/BackupRun.h"
#include "backup/EntryMove.h"
#include "core/WorkFiles.h"
#include "platform/dos/CaseMap.h"
#include "platform/dos/FileHandle.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"
#include "platform/dos/Search.h"
#include "platform/prf/ProfileHandle.h"

namespace {

class FolderCollector : public FolderEntrySink {
  public:
    void Add(std::string_view name, ULONG attributes) override {
        if ((attributes & FILE_DIRECTORY) != 0) {
            names.emplace_back(name);
        }
    }
    std::vector<std::string> names;
};

bool Exists(const std::string& path) {
    FILESTATUS3 status;
    return DosQueryPathInfo(path, FIL_STANDARD, &status) == NO_ERROR;
}

std::string ErrorReason(const char* what, APIRET error) {
    return std::string(what) + " (error " + std::to_string(error) + ")";
}

// "X:\..." on a drive of the machine's table: where a delete found what it kept. A relative path
// would land in the current directory, "\..." on whichever drive that is.
bool IsPathOnDrive(const std::string& path) {
    std::string drive = path.substr(0, 3);
    DosMapCase(drive);
    if (drive.size() < 3 || drive[0] < 'A' || drive[0] > 'Z' || drive.substr(1) != ":\\") {
        return false;
    }
    ULONG current = 0;
    ULONG drives = 0;
    return DosQueryCurrentDisk(&current, &drives) == NO_ERROR &&
           (drives & (1UL << (drive[0] - 'A'))) != 0;
}

bool IsBootConfigSys(std::string path) {
    std::string live = BootConfigSysPath();
    DosMapCase(path);
    DosMapCase(live);
    return path == live;
}

// Why a line names what no delete keeps: it comes from a damaged manifest and is not acted on.
std::optional<std::string> RefusedName(const BackupEntry& entry) {
    switch (entry.kind) {
        case BackupKind::File:
        case BackupKind::Folder:
        case BackupKind::Tree:
        case BackupKind::Times:
            if (!IsPathOnDrive(entry.name)) {
                return "not an absolute path on a drive of this machine; not acted on";
            }
            break;
        case BackupKind::ConfigSys:
            if (!IsBootConfigSys(entry.name)) {
                return "not the CONFIG.SYS of the boot drive; not acted on";
            }
            break;
        case BackupKind::Application:
            break;
    }
    return std::nullopt;
}

// Restores one entry; the reason when it stays in the run.
class RunRestore {
  public:
    // Files and folders go back under the spellings they were kept from (the delete records the
    // host's), also beside a name that differs only in letter case; the run's own folder is
    // spelled as the host has it first, since the settings may spell it otherwise.
    RunRestore(HAB hab, std::string_view folder) : hab_(hab), folder_(SpelledPath(folder)) {}

    std::optional<std::string> Restore(const BackupEntry& entry) {
        switch (entry.kind) {
            case BackupKind::ConfigSys:
                // The live file itself, not the line's spelling: a "config.sys" beside it would
                // be found first under that spelling.
                return RestoreConfigSys(BootConfigSysPath());
            case BackupKind::Application:
                return RestoreApplication(entry.name);
            case BackupKind::Folder: {
                const ExactSpelling exact;
                return RestoreFolder(entry);
            }
            case BackupKind::Times:
                // Given back once everything is in place again: each entry put back changes it.
                heldTimes_.emplace_back(StoredFilePath(folder_, entry.store), entry.name);
                return std::nullopt;
            case BackupKind::File:
            case BackupKind::Tree: {  // a kept folder goes back whole, as a file does
                const ExactSpelling exact;
                return RestoreFile(entry);
            }
        }
        return "unknown entry";
    }

    // A folder gets its traits once everything is back: a read-only one takes no new entries, and
    // each new entry would change its last write.
    void FinishFolders() {
        const ExactSpelling exact;
        for (const auto& [stored, folder] : keptFolders_) {
            DosCopyEntryTraits(stored, folder);
            DosDeleteDir(stored);
        }
        for (const auto& [stored, folder] : heldTimes_) {
            FILESTATUS3 status;
            if (DosQueryPathInfo(folder, FIL_STANDARD, &status) == NO_ERROR &&
                (status.attrFile & FILE_DIRECTORY) != 0 && Exists(stored)) {
                DosCopyEntryTraits(stored, folder);
            }
        }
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
        // Recorded before it was kept: without its copy the delete never replaced it.
        if (!before) {
            return std::nullopt;
        }
        if (now == before) {
            // The delete wrote the same lines back: only its times are new.
            DosCopyEntryTraits(InRun(kKeptConfigSys), live);
            return std::nullopt;
        }
        if (!written) {
            return "missing in the backup";
        }
        if (now != written) {
            return "changed since the delete; not replaced";
        }
        if (const APIRET error = DosCopy(InRun(kKeptConfigSys), live, DCPY_EXISTING);
            error != NO_ERROR) {
            return ErrorReason("cannot be replaced", error);
        }
        DosCopyEntryTraits(InRun(kKeptConfigSys), live);  // its mode and times as they were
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
            // Recorded before it was kept: a run that ended between the two left it in place.
            return HasApplication(HINI_USERPROFILE, application)
                       ? std::nullopt
                       : std::optional<std::string>("missing in the backup");
        }
        if (SameApplication(kept, HINI_USERPROFILE, application)) {
            // Kept, and the run ended before it left the user profile (or it came back as it was).
            PrfWriteProfileData(kept, application.c_str(), nullptr, nullptr, 0);
            return std::nullopt;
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
        const std::string stored = entry.store.empty() ? "" : StoredFilePath(folder_, entry.store);
        FILESTATUS3 status;
        if (DosQueryPathInfo(entry.name, FIL_STANDARD, &status) == NO_ERROR) {
            // A folder made again since holds what was new there: the backup joins it.
            if ((status.attrFile & FILE_DIRECTORY) == 0) {
                return "a file is there now; not replaced";
            }
            if (!stored.empty()) {
                DosDeleteDir(stored);
            }
            return std::nullopt;
        }
        if (const APIRET error = DosCreateDir(entry.name); error != NO_ERROR) {
            return ErrorReason("cannot be made", error);
        }
        if (!stored.empty() && Exists(stored)) {
            keptFolders_.emplace_back(stored, entry.name);
        } else if ((entry.attributes & FILE_READONLY) != 0) {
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
    std::vector<std::pair<std::string, std::string>> keptFolders_;  // stored, made again
    std::vector<std::pair<std::string, std::string>> heldTimes_;    // stored, stayed
};

std::string RunFolder(const std::string& programDirectory, const std::string& run) {
    return WorkFilePath(WorkFilePath(programDirectory, kBackupFolder), run);
}

// The pieces left in the run after a restore that no line names. A piece whose line went back
// (the CONFIG.SYS copies) is dropped: the rewritten manifest no longer names it, and it holds
// nothing that is not in place now.
std::vector<RunPiece> SortOutPieces(HAB hab, const std::string& folder,
                                    const std::vector<BackupEntry>& left,
                                    const std::vector<BackupEntry>& restored) {
    const auto named = [&folder](const std::vector<BackupEntry>& lines, const RunPiece& piece) {
        return std::any_of(lines.begin(), lines.end(), [&](const BackupEntry& entry) {
            return NamesPiece(folder, entry, piece);
        });
    };
    std::vector<RunPiece> unnamed;
    for (RunPiece& piece : ListRunPieces(hab, folder)) {
        if (named(left, piece)) {
            continue;
        }
        if (named(restored, piece)) {
            DropRunPiece(hab, piece);
        } else {
            unnamed.push_back(std::move(piece));
        }
    }
    return unnamed;
}

}  // namespace

bool RestoreReport::AllRestored() const {
    return manifestRead && unnamed.empty() &&
           std::all_of(outcomes.begin(), outcomes.end(),
                       [](const RestoreOutcome& outcome) { return outcome.restored; });
}

std::vector<std::string> ListBackupRuns(const std::string& programDirectory) {
    FolderCollector runs;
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
    std::vector<BackupEntry> restored;
    RunRestore restore(hab, folder);
    for (auto entry = entries->rbegin(); entry != entries->rend(); ++entry) {
        std::optional<std::string> reason = RefusedName(*entry);
        if (!reason) {
            reason = restore.Restore(*entry);
        }
        if (entry->kind != BackupKind::Times || reason) {  // a folder's times are no entry
            report.outcomes.push_back({*entry, !reason, reason.value_or("")});
        }
        if (reason) {
            left.insert(left.begin(), *entry);
        } else {
            restored.push_back(*entry);
        }
    }
    restore.FinishFolders();
    restore.CloseProfile();
    // The run's folders on other drives go as their groups empty, one look per group.
    std::set<std::string> groups;
    for (const BackupEntry& entry : restored) {
        if (!entry.store.empty() &&
            groups.insert(entry.store.substr(0, entry.store.size() - 2)).second) {
            DropEmptyStoreFolders(folder, entry.store);
        }
    }
    report.unnamed = SortOutPieces(hab, folder, left, restored);
    if (left.empty() && report.unnamed.empty()) {
        RemoveRunFolder(folder);
    } else {
        WriteManifest(folder, left);
    }
    return report;
}
