// The snapshot reader on any DIRDATA.DAT, read as the change scan reads it (header, then records):
// it never crashes, and every record it hands out follows the one before in walk order or
// repeats one of its folders, so a damaged file can never feed the comparison out of order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzDrive.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/SnapshotHeader.h"
#include "platform/pm/MessageBox.h"

namespace {

// Whether a box was shown since the last input; the box itself is not wanted on the terminal.
bool boxShown = false;

bool RepeatsAFolderOf(const std::string& previous, const std::string& path) {
    return previous.starts_with(path) &&
           (previous.size() == path.size() || previous[path.size()] == '\\');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzDrive drive;
    static const bool silent = [] {
        WinSetMessageBoxPresenter([](const MessageBoxRequest&) -> ULONG {
            boxShown = true;
            return MBID_OK;
        });
        return true;
    }();
    (void)silent;
    FileHandle file;
    drive.Open(data, size, file);
    boxShown = false;
    // A header cut short is unreadable: the scan stops, and the user has been told.
    const std::optional<SnapshotHeader> header = ReadSnapshotHeader(NULLHANDLE, file.get());
    if (!header) {
        if (!boxShown) {
            __builtin_trap();
        }
        return 0;
    }
    // Version 11 records carry stamps, as the scan reads them.
    SnapshotRecordReader reader(file.get(), HasEntryStamps(*header));
    std::optional<std::string> previous;
    while (reader.Next() == SnapshotRecordReader::Result::Record) {
        const std::string& path = reader.path();
        if (previous && WalkOrderLess(path, *previous) && !RepeatsAFolderOf(*previous, path)) {
            __builtin_trap();
        }
        previous = path;
    }
    return 0;
}
