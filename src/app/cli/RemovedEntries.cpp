/*
 * Reads the whole changes file and refuses it unless its record list is complete; only then does
 * one pass print and count, so a refused file leaves no partial list on the output.
 */
#include "cli/RemovedEntries.h"

#include "core/ChangeRecords.h"
#include "platform/dos/FileHandle.h"

std::optional<ChangeCounts> PrintRemovedEntries(CliSession& session,
                                                const std::string& changesFile) {
    const std::optional<std::string> data = ReadWholeFile(changesFile);
    if (!data) {
        return std::nullopt;
    }
    const ChangeRecordList changes = ReadChangeRecords(*data);
    if (!changes.complete) {
        return std::nullopt;
    }
    ChangeCounts counts;
    for (const ChangeRecord& record : changes.records) {
        if (record.kind == 'n') {
            ++counts.added;
        } else if (record.kind == 'c') {
            ++counts.changed;
        } else {
            // Whatever kind is neither 'n' nor 'c' is printed and counted as removed.
            session.PrintLine(ChangeLine(record));
            ++counts.removed;
        }
    }
    return counts;
}
