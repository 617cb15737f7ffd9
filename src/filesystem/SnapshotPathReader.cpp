/*
 * Streams a snapshot's paths to a callback. It opens the file, lets the header decide whether
 * stamps follow the paths, then pulls records until the end or a failure. Paths go out as they are
 * read, so `take` may have seen some of them before an error returns nothing; the caller must not
 * treat those as the whole snapshot.
 */
#include "filesystem/SnapshotPathReader.h"

#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/WorkFiles.h"
#include "filesystem/RecordFiles.h"
#include "platform/dos/FileHandle.h"

std::optional<SnapshotHeader> ReadSnapshotPaths(HWND owner, const std::string& programDirectory,
                                                const std::function<void(std::string_view)>& take) {
    const std::string snapshotPath = WorkFilePath(programDirectory, kSnapshotFile);
    FileHandle file;
    if (!file.Open(snapshotPath, OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_FLAGS_SEQUENTIAL | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        ShowFileMessage(FileMessageFamily::MainWindow, owner, IDS_CANNOT_OPEN, snapshotPath);
        return std::nullopt;
    }
    const std::optional<SnapshotHeader> header = ReadSnapshotHeader(owner, file.get());
    if (!header) {
        return std::nullopt;
    }
    SnapshotRecordReader records(file.get(), HasEntryStamps(*header));
    for (;;) {
        switch (records.Next()) {
            case SnapshotRecordReader::Result::Record:
                // The path lives in the reader's own string, which later calls of Next()
                // overwrite; `take` must copy what it keeps.
                take(records.path());
                continue;
            case SnapshotRecordReader::Result::End:
                return header;
            case SnapshotRecordReader::Result::Unreadable:
                ShowFileMessage(FileMessageFamily::MainWindow, owner, IDS_CANNOT_READ,
                                snapshotPath);
                return std::nullopt;
        }
    }
}
