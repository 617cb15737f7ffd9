#include "filesystem/Snapshot.h"

#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/DriveSelection.h"
#include "filesystem/FileHandle.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/SnapshotHeader.h"
#include "filesystem/WorkerConnection.h"
#include "platform/pm/Messages.h"

namespace {

// Writes the whole snapshot; false after an error, whose box has been shown.
bool WriteSnapshot(const ScanJob& job) {
    const BootSystem boot = ReadBootSystem();

    const std::string path = WorkFilePath(job.directory, kSnapshotFile);
    FileHandle file;
    if (!file.Open(path, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
                   OPEN_FLAGS_SEQUENTIAL | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, path);
        return false;
    }

    // A snapshot lacking a record would later show an old file as new and invite its deletion,
    // so a write error stops the snapshot. Only version 10 has a header: the reader takes any
    // other first bytes for records.
    const auto stopOnWriteError = [&job] {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_WRITE, kSnapshotFile);
        return false;
    };
    if (job.version == kHeaderVersion &&
        !WriteSnapshotHeader(job.owner, file.get(), job.options, job.version)) {
        return stopOnWriteError();
    }

    RecordWriter records(file.get());
    const bool written = ForEachWalkedDrive(job.owner, job.options.Drivemap, job.findAttributes,
                                            boot, [&](EntryWalk& walk, DetailText& detail) {
                                                while (const DirEntry* entry = walk.Next()) {
                                                    if (entry->attributes == FILE_DIRECTORY) {
                                                        detail.Reached(entry->path);
                                                    }
                                                    if (!records.AppendPathRecord(entry->path)) {
                                                        return false;
                                                    }
                                                }
                                                return true;
                                            });
    if (!written || !records.Flush()) {
        return stopOnWriteError();
    }
    return true;
}

}  // namespace

void SnapshotFileSystem(const ScanJob& job) {
    WorkerConnection connection;
    RunUntilOutOfMemory(job.owner, [&job] {
        if (WriteSnapshot(job)) {
            WinPostMsg(job.owner, WMU_SAVE_DONE, nullptr, nullptr);
        }
    });
}
