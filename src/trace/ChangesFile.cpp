/*
 * Turns the reduced records of a watched session into the changes file and the owner's list in one
 * pass over them. The entry procedure runs this under the out-of-memory guard and posts the
 * completion message only when the file was committed, so the owner may read the file as soon as
 * that message arrives.
 */
#include "trace/ChangesFile.h"

#include <string>

#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/WorkerConnection.h"
#include "platform/dos/FileHandle.h"
#include "platform/pm/Messages.h"

namespace {

bool WriteChanges(const ScanJob& job, const std::vector<TracedChange>& changes) {
    const std::string changesPath = WorkFilePath(job.directory, kChangesFileLowerCase);
    FileHandle changesFile;
    if (!changesFile.OpenReplacement(changesPath)) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_OPEN, changesPath);
        return false;
    }
    RecordWriter records(changesFile.get());
    std::string line;
    for (const TracedChange& change : changes) {
        // Records of other processes reach neither the file nor the list.
        if (!change.inTree) {
            continue;
        }
        if (!records.AppendPathRecord(change.kind, change.path)) {
            break;
        }
        // A removed entry is recorded in the file but gets no line; 'n' takes the new prefix, and
        // 'c' the changed one.
        if (change.kind != 'd') {
            line.assign(change.kind == 'n' ? kNewEntryPrefix : kChangedEntryPrefix)
                .append(change.path);
            SendAddLine(job.owner, ID_FILE_LIST, line);
        }
    }
    // No half-written changes file passes for a complete one.
    if (!records.Flush() || !changesFile.Commit()) {
        ShowFileMessage(FileMessageFamily::Worker, job.owner, IDS_CANNOT_WRITE, kChangesFile);
        return false;
    }
    return true;
}

}  // namespace

void WriteWatchedChanges(const ScanJob& job, const std::vector<TracedChange>& changes) {
    WorkerConnection connection;
    RunUntilOutOfMemory(job.owner, [&job, &changes] {
        if (WriteChanges(job, changes)) {
            WinPostMsg(job.owner, WMU_ANALYSIS_DONE, nullptr, nullptr);
        }
    });
}
