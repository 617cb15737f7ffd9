// The comparison of the change scan: one pass that merges each drive's walk with the records of
// the snapshot, both in walk order, and records every difference in DIFFDATA.DAT. Paths are
// compared in walk order (component by component, a directory before what it holds), so an
// unchanged entry next to a new directory is never taken for a change. The program directory and
// the entries below it (its path compared byte for byte, letter case included, then the end of the
// path or a backslash) are left out everywhere, also under the name of every other drive whose
// folder holds the program directory (one drive mapped inside another's). When the snapshot
// records stamps, an entry on both sides whose size or last write differs is recorded as changed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "filesystem/DetailText.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/RecordFiles.h"
#include "filesystem/ScanJob.h"

class ChangeMerge {
  public:
    ChangeMerge(const ScanJob& job, SnapshotRecordReader& snapshot, RecordWriter& changes,
                EntryStamps stamps);

    // Each step returns false after an error whose box has been shown; the scan then ends.
    // Reads the first snapshot record.
    bool Start();
    // Compares one drive's walk with the records, which carry over from drive to drive.
    bool CompareDrive(EntryWalk& walk, DetailText& detail);
    // After the last drive: reports the records that no walk reached as gone, and writes out
    // what is still collected.
    bool Finish();

  private:
    bool ReadSnapshotRecord();
    bool ReportNew(const DirEntry& entry);
    bool AppendNew(std::string_view path);
    bool ReportChanged(const DirEntry& entry);
    bool AppendLine(char kind, std::string_view prefix, std::string_view path);
    bool ReportRemoved();
    bool InProgramDirectory(std::string_view path) const;
    bool IsNew(const DirEntry& entry) const;
    bool StopOnWriteError() const;

    const ScanJob& job_;
    SnapshotRecordReader& snapshot_;
    RecordWriter& changes_;
    const EntryStamps stamps_;
    // The program directory under each other drive that reaches it.
    const std::vector<std::string> otherNames_;
    bool snapshotEnded_ = false;
    std::string line_;
};
