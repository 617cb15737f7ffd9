/*
 * Measures, counts and discards backup runs. The counts come from the manifest, but the size comes
 * from walking the folders on disk, so a run without a readable manifest still shows the room it
 * takes. Both summarizing and discarding go through DriveRunFolders, which finds the parts of the
 * run at the top of other drives, and then handle the run's folder under the program directory.
 * KeptBackupBytes adds up full summaries, so it reads every manifest and walks every run each time
 * it is called.
 */
#include "backup/RunSummary.h"

#include <algorithm>

#include "backup/BackupRestore.h"
#include "backup/BackupRun.h"
#include "backup/RunPieces.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"
#include "platform/dos/Search.h"

namespace {

constexpr ULONG kEveryEntry = FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM;

// Takes in one folder level: file sizes are added at once, while subfolder names are set aside so
// that BytesBelow descends after the listing has ended.
class SizeSum : public StampedEntrySink {
  public:
    void Add(std::string_view name, ULONG attributes, const EntryStamp& stamp) override {
        if ((attributes & FILE_DIRECTORY) != 0) {
            folders.emplace_back(name);
        } else {
            bytes += stamp.size;
        }
    }
    std::uint64_t bytes = 0;
    std::vector<std::string> folders;
};

std::uint64_t BytesBelow(const std::string& folder) {
    SizeSum sum;
    if (ListFolderStamped(folder, kEveryEntry, sum) != NO_ERROR) {
        // A folder that cannot be listed counts as 0 and the walk goes on: 100 bytes of files
        // beside an unlistable subfolder give 100.
        return 0;
    }
    std::uint64_t bytes = sum.bytes;
    for (const std::string& name : sum.folders) {
        bytes += BytesBelow(WorkFilePath(folder, name));
    }
    return bytes;
}

std::string RunFolder(const std::string& programDirectory, const std::string& run) {
    return WorkFilePath(WorkFilePath(programDirectory, kBackupFolder), run);
}

// The run's folders at the top of every drive of the machine that has one, with the drive's
// .quorin-backup folder each lies in.
struct DriveRunFolder {
    std::string top;
    std::string run;
};
std::vector<DriveRunFolder> DriveRunFolders(const std::string& run) {
    ULONG drives = 0;
    std::vector<DriveRunFolder> folders;
    if (DosQueryCurrentDisk(nullptr, &drives) != NO_ERROR) {
        return folders;
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Bit 0 of the map stands for A:, bit 1 for B: and so on. With a map of 12 (binary 1100),
        // C: shifts by 2 and D: by 3, both leaving a low bit of 1, so just these two are looked
        // at.
        if ((drives >> (letter - 'A') & 1) == 0) {
            continue;
        }
        const std::string top = WorkFilePath(std::string{letter, ':'}, kDriveBackupFolder);
        const std::string folder = WorkFilePath(top, run);
        FILESTATUS3 status;
        // The attribute is checked as well, so a plain file with the run's name is not taken for a
        // part of the run.
        if (DosQueryPathInfo(folder, FIL_STANDARD, &status) == NO_ERROR &&
            (status.attrFile & FILE_DIRECTORY) != 0) {
            folders.push_back({top, folder});
        }
    }
    return folders;
}

bool Exists(const std::string& path) {
    FILESTATUS3 status;
    return DosQueryPathInfo(path, FIL_STANDARD, &status) == NO_ERROR;
}

}  // namespace

std::size_t BackupRunSummary::Entries() const {
    // CONFIG.SYS adds one at most: 3 files, 2 folders, 1 application and CONFIG.SYS make 7. Times
    // lines are not in the sum.
    return files + folders + applications + (configSys ? 1 : 0);
}

BackupRunSummary SummarizeBackupRun(const std::string& programDirectory, const std::string& run) {
    BackupRunSummary summary;
    summary.run = run;
    if (const auto entries = ReadBackupRun(programDirectory, run)) {
        summary.manifestRead = true;
        for (const BackupEntry& entry : *entries) {
            switch (entry.kind) {
                case BackupKind::File:
                    ++summary.files;
                    break;
                case BackupKind::Folder:
                // A kept tree counts as one folder, however much lies in it.
                case BackupKind::Tree:
                    ++summary.folders;
                    break;
                case BackupKind::Times:
                    break;  // no entry: the times of a folder that stayed
                case BackupKind::Application:
                    ++summary.applications;
                    break;
                case BackupKind::ConfigSys:
                    // A flag rather than a count, so several such lines in one manifest still make
                    // one entry.
                    summary.configSys = true;
                    break;
            }
        }
    }
    // The walk covers whatever lies in the folder, so the manifest and the kept profile are part
    // of the size too.
    summary.bytes = BytesBelow(RunFolder(programDirectory, run));
    for (const DriveRunFolder& folder : DriveRunFolders(run)) {
        summary.bytes += BytesBelow(folder.run);
    }
    return summary;
}

std::vector<BackupRunSummary> SummarizeBackupRuns(const std::string& programDirectory) {
    std::vector<BackupRunSummary> summaries;
    for (const std::string& run : ListBackupRuns(programDirectory)) {
        summaries.push_back(SummarizeBackupRun(programDirectory, run));
    }
    return summaries;
}

std::uint64_t KeptBackupBytes(const std::string& programDirectory) {
    std::uint64_t bytes = 0;
    for (const BackupRunSummary& summary : SummarizeBackupRuns(programDirectory)) {
        bytes += summary.bytes;
    }
    return bytes;
}

bool IsBackupRun(const std::string& programDirectory, const std::string& run) {
    const std::vector<std::string> runs = ListBackupRuns(programDirectory);
    return std::find(runs.begin(), runs.end(), run) != runs.end();
}

bool DiscardBackupRun(const std::string& programDirectory, const std::string& run) {
    bool whole = true;
    // A part that cannot be removed makes the result false but does not stop the loop, so the
    // other drives are still cleared. The run name is used as given and must be one that
    // IsBackupRun accepts.
    for (const DriveRunFolder& folder : DriveRunFolders(run)) {
        RemoveRunFolder(folder.run);
        whole = whole && !Exists(folder.run);
        DosDeleteDir(folder.top);  // only when no other run is left on that drive
    }
    // The folder under the program directory goes last: runs are listed from there, so a discard
    // cut short before this point leaves the run in the list, where it can be discarded again.
    const std::string folder = RunFolder(programDirectory, run);
    RemoveRunFolder(folder);
    return whole && !Exists(folder);
}
