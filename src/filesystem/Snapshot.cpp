#include "filesystem/Snapshot.h"

#include <cstdint>
#include <utility>

#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/DriveSelection.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/SnapshotHeader.h"
#include "filesystem/WorkerConnection.h"
#include "platform/dos/FileHandle.h"
#include "platform/pm/Messages.h"

namespace {

// Runs an action when it goes, unless dismissed first.
template <typename Action>
class UnlessDismissed {
  public:
    explicit UnlessDismissed(Action action) : action_(std::move(action)) {}
    ~UnlessDismissed() {
        if (armed_) {
            action_();
        }
    }
    UnlessDismissed(const UnlessDismissed&) = delete;
    UnlessDismissed& operator=(const UnlessDismissed&) = delete;
    void Dismiss() { armed_ = false; }

  private:
    Action action_;
    bool armed_ = true;
};

// Writes the whole snapshot; false after an error, whose box has been shown.
bool WriteSnapshot(const ScanJob& job) {
    const BootSystem boot = ReadBootSystem();

    const std::string path = WorkFilePath(job.directory, kSnapshotFile);
    FileHandle file;
    // An existing snapshot is overwritten in place and cut to its new length at the end: emptying
    // a large snapshot that is already on disk takes a tenth of a whole run before the walk can
    // start, and rewriting cached pages is cheaper than filling new ones.
    if (!file.Open(path, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_FLAGS_SEQUENTIAL | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, path);
        return false;
    }

    RecordWriter records(file.get());
    std::uint64_t headerBytes = 0;
    const auto cutToWritten = [&] {
        return DosSetFileSizeL(file.get(),
                               static_cast<LONGLONG>(headerBytes + records.written())) == NO_ERROR;
    };
    // However the run ends (an error, running out of memory), the file ends after what this run
    // wrote: no record of an older, longer snapshot may follow.
    UnlessDismissed cutOnStop(cutToWritten);
    // A snapshot lacking a record would later show an old file as new and invite its deletion,
    // so a write error stops the snapshot. Only version 10 has a header: the reader takes any
    // other first bytes for records.
    const auto stopOnWriteError = [&] {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_WRITE, kSnapshotFile);
        return false;
    };
    if (job.version == kHeaderVersion) {
        if (!WriteSnapshotHeader(job.owner, file.get(), job.options, job.version)) {
            return stopOnWriteError();
        }
        headerBytes = kSnapshotHeaderSize;
    }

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
    cutOnStop.Dismiss();
    if (!cutToWritten()) {
        return stopOnWriteError();
    }
    return true;
}

}  // namespace

void SnapshotFileSystem(const ScanJob& job, const std::function<void()>& beforeDone) {
    WorkerConnection connection;
    RunUntilOutOfMemory(job.owner, [&job, &beforeDone] {
        if (WriteSnapshot(job)) {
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
