#include "trace/SnapshotPaths.h"

#include <algorithm>

#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/WorkFiles.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/SnapshotHeader.h"
#include "platform/dos/FileHandle.h"

bool SnapshotPaths::Load(HWND owner, const std::string& programDirectory) {
    const std::string snapshotPath = WorkFilePath(programDirectory, kSnapshotFile);
    FileHandle file;
    if (!file.Open(snapshotPath, OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_FLAGS_SEQUENTIAL | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        ShowFileMessage(FileMessageFamily::MainWindow, owner, IDS_CANNOT_OPEN, snapshotPath);
        return false;
    }
    const std::optional<SnapshotHeader> header = ReadSnapshotHeader(owner, file.get());
    if (!header) {
        return false;
    }
    exactNames_ = HasEntryStamps(*header);
    driveMap_ = header->driveMap;
    SnapshotRecordReader records(file.get(), exactNames_);
    paths_.clear();
    for (;;) {
        switch (records.Next()) {
            case SnapshotRecordReader::Result::Record:
                paths_.push_back(records.path());
                continue;
            case SnapshotRecordReader::Result::End:
                return true;
            case SnapshotRecordReader::Result::Unreadable:
                ShowFileMessage(FileMessageFamily::MainWindow, owner, IDS_CANNOT_READ,
                                snapshotPath);
                return false;
        }
    }
}

bool SnapshotPaths::Holds(std::string_view path) const {
    const auto found = std::lower_bound(
        paths_.begin(), paths_.end(), path,
        [](const std::string& a, std::string_view b) { return WalkOrderLess(a, b); });
    return found != paths_.end() && *found == path;
}

std::vector<std::string> SnapshotPaths::Below(std::string_view folder) const {
    // In walk order what a folder holds follows it at once.
    auto entry = std::upper_bound(
        paths_.begin(), paths_.end(), folder,
        [](std::string_view a, const std::string& b) { return WalkOrderLess(a, b); });
    std::vector<std::string> below;
    for (; entry != paths_.end() && entry->size() > folder.size() && entry->starts_with(folder) &&
           (*entry)[folder.size()] == '\\';
         ++entry) {
        below.push_back(*entry);
    }
    return below;
}
