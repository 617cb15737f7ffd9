#include "filesystem/ChangeScan.h"

#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/ChangeMerge.h"
#include "filesystem/DriveSelection.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/SnapshotHeader.h"
#include "filesystem/UnreadFolders.h"
#include "filesystem/WorkerConnection.h"
#include "platform/dos/FileHandle.h"
#include "platform/pm/Messages.h"

namespace {

// Whether the file holds no byte; its position is at its start afterwards. A file too large for
// 32-bit positions is not empty.
bool IsEmptyFile(HFILE file) {
    ULONG end = 0;
    if (DosSetFilePtr(file, 0, FILE_END, &end) != NO_ERROR) {
        return false;
    }
    ULONG start = 0;
    return end == 0 || DosSetFilePtr(file, 0, FILE_BEGIN, &start) != NO_ERROR;
}

bool CommitChanges(const ScanJob& job, FileHandle& changesFile) {
    if (changesFile.Commit()) {
        return true;
    }
    ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_WRITE, kChangesFile);
    return false;
}

// Compares the whole file system with the snapshot; false after an error, whose box has been
// shown. The folders it could not read are in `unread`.
bool CompareWithSnapshot(const ScanJob& job, UnreadFolders& unread) {
    const BootSystem boot = ReadBootSystem();

    const std::string snapshotPath = WorkFilePath(job.directory, kSnapshotFile);
    FileHandle snapshotFile;
    if (!snapshotFile.Open(snapshotPath, OPEN_ACTION_OPEN_IF_EXISTS,
                           OPEN_FLAGS_SEQUENTIAL | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, snapshotPath);
        return false;
    }
    // An empty file is what a snapshot stopped at its very start leaves behind, never a snapshot.
    if (IsEmptyFile(snapshotFile.get())) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_READ, kSnapshotFile);
        return false;
    }
    const std::optional<SnapshotHeader> header = ReadSnapshotHeader(job.owner, snapshotFile.get());
    if (!header) {
        return false;
    }
    // A snapshot without header carries no drive map: the drives are those the options select
    // now, which took the snapshot unless they changed since. Map 0 would compare the whole
    // snapshot with the boot drive's system directory alone.
    const ULONG driveMap = header->present ? header->driveMap : job.options.Drivemap;
    // The snapshot's own format decides, not the settings: they may have changed since.
    const EntryStamps stamps = HasEntryStamps(*header) ? EntryStamps::Read : EntryStamps::Skip;

    const std::string changesPath = WorkFilePath(job.directory, kChangesFileLowerCase);
    FileHandle changesFile;
    // Replaced only by a complete run, as the snapshot is.
    if (!changesFile.OpenReplacement(changesPath)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, changesPath);
        return false;
    }

    SnapshotRecordReader snapshot(snapshotFile.get(), stamps == EntryStamps::Read);
    RecordWriter changes(changesFile.get());
    ChangeMerge merge(job, snapshot, changes, stamps);
    return merge.Start() &&
           ForEachWalkedDrive(job.owner, driveMap, job.findAttributes, stamps, boot, unread,
                              [&merge](EntryWalk& walk, DetailText& detail) {
                                  return merge.CompareDrive(walk, detail);
                              }) &&
           merge.Finish() && CommitChanges(job, changesFile);
}

}  // namespace

void ScanForChanges(const ScanJob& job) {
    WorkerConnection connection;
    RunUntilOutOfMemory(job.owner, [&job] {
        UnreadFolders unread;
        if (CompareWithSnapshot(job, unread)) {
            WarnOfUnreadFolders(job.owner, unread, UnreadFoldersRun::Scan);
            WinPostMsg(job.owner, WMU_ANALYSIS_DONE, nullptr, nullptr);
        }
    });
}
