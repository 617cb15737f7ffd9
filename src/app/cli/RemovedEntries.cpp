#include "cli/RemovedEntries.h"

#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "filesystem/RecordFiles.h"
#include "platform/dos/Files.h"

std::optional<std::size_t> PrintRemovedEntries(CliSession& session,
                                               const std::string& changesFile) {
    HFILE handle = 0;
    ULONG action = 0;
    if (DosOpen(changesFile, &handle, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY) != NO_ERROR) {
        return std::nullopt;
    }
    SnapshotRecordReader changes(handle);
    std::size_t removed = 0;
    SnapshotRecordReader::Result result;
    while ((result = changes.NextChange()) == SnapshotRecordReader::Result::Record) {
        if (changes.kind() == 'd') {
            session.PrintLine(std::string(kRemovedEntryPrefix) + changes.path());
            ++removed;
        }
    }
    DosClose(handle);
    return result == SnapshotRecordReader::Result::End ? std::optional(removed) : std::nullopt;
}
