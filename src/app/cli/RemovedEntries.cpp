#include "cli/RemovedEntries.h"

#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/RecordFiles.h"
#include "platform/dos/FileHandle.h"

std::optional<ChangeCounts> PrintRemovedEntries(CliSession& session,
                                                const std::string& changesFile) {
    FileHandle file;
    if (!file.Open(changesFile, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                   OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        return std::nullopt;
    }
    SnapshotRecordReader changes(file.get());
    ChangeCounts counts;
    SnapshotRecordReader::Result result;
    while ((result = changes.NextChange()) == SnapshotRecordReader::Result::Record) {
        if (changes.kind() == 'n') {
            ++counts.added;
        } else if (changes.kind() == 'c') {
            ++counts.changed;
        } else {
            session.PrintLine(std::string(kRemovedEntryPrefix) + changes.path());
            ++counts.removed;
        }
    }
    return result == SnapshotRecordReader::Result::End ? std::optional(counts) : std::nullopt;
}
