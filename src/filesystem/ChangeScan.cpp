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
#include "filesystem/WorkerConnection.h"
#include "platform/dos/FileHandle.h"
#include "platform/pm/Messages.h"

namespace {

// Compares the whole file system with the snapshot; false after an error, whose box has been
// shown.
bool CompareWithSnapshot(const ScanJob& job) {
    const BootSystem boot = ReadBootSystem();

    const std::string snapshotPath = WorkFilePath(job.directory, kSnapshotFile);
    FileHandle snapshotFile;
    if (!snapshotFile.Open(snapshotPath, OPEN_ACTION_OPEN_IF_EXISTS,
                           OPEN_FLAGS_SEQUENTIAL | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, snapshotPath);
        return false;
    }
    const std::optional<SnapshotHeader> header = ReadSnapshotHeader(job.owner, snapshotFile.get());
    if (!header) {
        return false;
    }

    const std::string changesPath = WorkFilePath(job.directory, kChangesFileLowerCase);
    FileHandle changesFile;
    if (!changesFile.Open(changesPath, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                          OPEN_FLAGS_SEQUENTIAL | OPEN_SHARE_DENYNONE | OPEN_ACCESS_WRITEONLY)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, changesPath);
        return false;
    }

    SnapshotRecordReader snapshot(snapshotFile.get());
    RecordWriter changes(changesFile.get());
    ChangeMerge merge(job, snapshot, changes);
    return merge.Start() &&
           ForEachWalkedDrive(job.owner, header->driveMap, job.findAttributes, boot,
                              [&merge](EntryWalk& walk, DetailText& detail) {
                                  return merge.CompareDrive(walk, detail);
                              }) &&
           merge.Finish();
}

}  // namespace

void ScanForChanges(const ScanJob& job) {
    WorkerConnection connection;
    RunUntilOutOfMemory(job.owner, [&job] {
        if (CompareWithSnapshot(job)) {
            WinPostMsg(job.owner, WMU_ANALYSIS_DONE, nullptr, nullptr);
        }
    });
}
