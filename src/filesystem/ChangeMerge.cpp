#include "filesystem/ChangeMerge.h"

#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "core/Notifications.h"
#include "core/WorkFiles.h"
#include "platform/dos/Paths.h"

namespace {

// The program directory under every other drive whose folder holds it, lowered as the walk lowers
// names: there its work files would be listed as new, and a delete would remove them.
std::vector<std::string> OtherNames(std::string_view directory) {
    std::vector<std::string> names = OtherDriveSpellings(directory);
    for (std::string& name : names) {
        LowerAscii(name);
    }
    return names;
}

}  // namespace

ChangeMerge::ChangeMerge(const ScanJob& job, SnapshotRecordReader& snapshot, RecordWriter& changes,
                         EntryStamps stamps)
    : job_(job),
      snapshot_(snapshot),
      changes_(changes),
      stamps_(stamps),
      otherNames_(OtherNames(job.directory)) {}

bool ChangeMerge::Start() {
    return ReadSnapshotRecord();
}

bool ChangeMerge::ReadSnapshotRecord() {
    switch (snapshot_.Next()) {
        case SnapshotRecordReader::Result::Record:
            return true;
        case SnapshotRecordReader::Result::End:
            snapshotEnded_ = true;
            return true;
        case SnapshotRecordReader::Result::Unreadable:
            break;
    }
    ShowFileMessage(FileMessageFamily::Worker, job_.owner, IDS_CANNOT_READ, kSnapshotFile);
    return false;
}

// The program directory itself and what lies below it, under any of its names; not a sibling
// whose name merely begins with it (c:\quorin2), where a program may have been installed.
bool ChangeMerge::InProgramDirectory(std::string_view path) const {
    // Byte for byte where the walk lowers names; ignoring ASCII case where it keeps the host's
    // spelling (a snapshot with stamps), which the lowered settings path does not follow.
    const bool ignoreCase = stamps_ != EntryStamps::Skip;
    if (IsPathOrBelow(path, job_.directory, ignoreCase) || InDriveBackupFolder(path)) {
        return true;
    }
    for (const std::string& name : otherNames_) {
        if (IsPathOrBelow(path, name, ignoreCase)) {
            return true;
        }
    }
    return false;
}

// Once the snapshot has ended, every walked entry that remains is new.
bool ChangeMerge::IsNew(const DirEntry& entry) const {
    return snapshotEnded_ || WalkOrderLess(entry.path, snapshot_.path());
}

bool ChangeMerge::CompareDrive(EntryWalk& walk, DetailText& detail) {
    const DirEntry* entry = walk.Next();
    while (entry != nullptr) {
        if (IsWalkedFolder(entry->attributes)) {
            detail.Reached(snapshot_.path());
        }
        const bool entryInside = InProgramDirectory(entry->path);
        const bool recordInside = !snapshotEnded_ && InProgramDirectory(snapshot_.path());
        if (entryInside || recordInside) {
            if (entryInside) {
                entry = walk.Next();
            }
            if (recordInside && !ReadSnapshotRecord()) {
                return false;
            }
        } else if (!snapshotEnded_ && entry->path == snapshot_.path()) {
            if (stamps_ == EntryStamps::Read && ChangedSince(entry->stamp, snapshot_.stamp()) &&
                !ReportChanged(*entry)) {
                return false;
            }
            entry = walk.Next();
            if (!ReadSnapshotRecord()) {
                return false;
            }
        } else if (IsNew(*entry)) {
            // A run of new entries; each still passes the program-directory check.
            do {
                if (!InProgramDirectory(entry->path) && !ReportNew(*entry)) {
                    return false;
                }
                entry = walk.Next();
            } while (entry != nullptr && IsNew(*entry));
        } else if (!ReportRemoved() || !ReadSnapshotRecord()) {
            return false;
        }
    }
    return true;
}

bool ChangeMerge::Finish() {
    while (!snapshotEnded_) {
        if (!InProgramDirectory(snapshot_.path()) && !ReportRemoved()) {
            return false;
        }
        if (!ReadSnapshotRecord()) {
            return false;
        }
    }
    return changes_.Flush() || StopOnWriteError();
}

bool ChangeMerge::ReportNew(const DirEntry& entry) {
    if (!AppendNew(entry.path)) {
        return false;
    }
    // Quick mode walks directories only: a new directory's files come from a listing of its own.
    if (job_.findAttributes == kQuickScanMask && IsWalkedFolder(entry.attributes)) {
        // Listed as the walk lists names: as the host spells them when it reads stamps.
        EntryWalk files = WalkDirectory(entry.path, kFilesOnlyMask, nullptr, stamps_);
        while (const DirEntry* file = files.Next()) {
            if (!InProgramDirectory(file->path) && !AppendNew(file->path)) {
                return false;
            }
        }
    }
    return true;
}

bool ChangeMerge::AppendNew(std::string_view path) {
    return AppendLine('n', kNewEntryPrefix, path);
}

// Sent at once like a new entry, so that the list shows it before the scan ends.
bool ChangeMerge::ReportChanged(const DirEntry& entry) {
    return AppendLine('c', kChangedEntryPrefix, entry.path);
}

bool ChangeMerge::AppendLine(char kind, std::string_view prefix, std::string_view path) {
    if (!changes_.AppendPathRecord(kind, path)) {
        return StopOnWriteError();
    }
    line_.assign(prefix).append(path);
    SendAddLine(job_.owner, ID_FILE_LIST, line_);
    return true;
}

bool ChangeMerge::ReportRemoved() {
    return changes_.AppendPathRecord('d', snapshot_.path()) || StopOnWriteError();
}

// No half-written changes file passes for a complete one.
bool ChangeMerge::StopOnWriteError() const {
    ShowFileMessage(FileMessageFamily::Worker, job_.owner, IDS_CANNOT_WRITE, kChangesFile);
    return false;
}
