#include "filesystem/Snapshot.h"

#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/DriveSelection.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/SnapshotHeader.h"
#include "filesystem/UnreadFolders.h"
#include "filesystem/WorkerConnection.h"
#include "platform/dos/FileHandle.h"
#include "platform/pm/Messages.h"

namespace {

// Writes the whole snapshot; false after an error, whose box has been shown. The folders it
// could not read are in `unread`.
bool WriteSnapshot(const ScanJob& job, UnreadFolders& unread) {
    const BootSystem boot = ReadBootSystem();

    const std::string path = WorkFilePath(job.directory, kSnapshotFile);
    FileHandle file;
    // The snapshot replaces the old one only when complete: a killed or failed run leaves the
    // previous snapshot, never a short one that the scan would take for a complete one.
    if (!file.OpenReplacement(path)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, path);
        return false;
    }

    RecordWriter records(file.get());
    // A snapshot lacking a record would later show an old file as new and invite its deletion,
    // so a write error stops the snapshot. Only versions 10 and 11 have a header: the reader
    // takes any other first bytes for records.
    const auto stopOnWriteError = [&] {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_WRITE, kSnapshotFile);
        return false;
    };
    if (HasSnapshotHeader(job.version) &&
        !WriteSnapshotHeader(job.owner, file.get(), job.options, job.version)) {
        return stopOnWriteError();
    }

    const EntryStamps stamps =
        job.version == kStampedVersion ? EntryStamps::Spelled : EntryStamps::Skip;
    // Taken before the walk: a file changed while it runs has changed since the save. A folder's
    // stamp stays zero, since its time moves with every entry added or removed below it.
    const EntryStamp savedAt = SavedAtStamp();
    const auto append = [&records, stamps, &savedAt](const DirEntry& entry) {
        if (stamps == EntryStamps::Skip) {
            return records.AppendPathRecord(entry.path);
        }
        return records.AppendStampedRecord(
            entry.path, (entry.attributes & FILE_DIRECTORY) != 0 ? EntryStamp{} : savedAt);
    };
    const bool written =
        ForEachWalkedDrive(job.owner, job.options.Drivemap, job.findAttributes, stamps, boot,
                           unread, [&](EntryWalk& walk, DetailText& detail) {
                               while (const DirEntry* entry = walk.Next()) {
                                   if (IsWalkedFolder(entry->attributes)) {
                                       detail.Reached(entry->path);
                                   }
                                   if (!append(*entry)) {
                                       return false;
                                   }
                               }
                               return true;
                           });
    if (!written || !records.Flush() || !file.Commit()) {
        return stopOnWriteError();
    }
    if (stamps == EntryStamps::Spelled) {
        WaitPastSavedAt(savedAt);
    }
    return true;
}

}  // namespace

void SnapshotFileSystem(const ScanJob& job, const std::function<void()>& beforeDone) {
    WorkerConnection connection;
    RunUntilOutOfMemory(job.owner, [&job, &beforeDone] {
        UnreadFolders unread;
        if (WriteSnapshot(job, unread)) {
            WarnOfUnreadFolders(job.owner, unread, UnreadFoldersRun::Snapshot);
            if (beforeDone) {
                beforeDone();
            }
            WinPostMsg(job.owner, WMU_SAVE_DONE, nullptr, nullptr);
        }
    });
}

void SnapshotFileSystem(const ScanJob& job) {
    SnapshotFileSystem(job, nullptr);
}
