// Buffered access to the record files DIRDATA.DAT and DIFFDATA.DAT: packed little-endian records,
// a 32-bit length (the path's length + 1) followed by the path and its zero byte; a snapshot of
// format 11 follows each path with a stamp of 64 + 64 bits (see SavedAtStamp). Records are
// collected in a large buffer and written with one DosWrite per buffer; records are read through
// a buffer too, so neither side pays a system call per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/Files.h"
#include "platform/dos/Search.h"

// What a snapshot of format 11 records for a file, without a stat of the file (which costs the
// walk more than all else it does): the size field holds kSavedAtMark and the last-write field
// the moment the snapshot began. The file has changed when its status changed after that moment
// (the host's ctime), which every write, truncation, rename over it, chmod or chown moves to the
// present and no program can set back. Records of older snapshots, with the file's own size and
// last write, are compared by those.
inline constexpr std::uint64_t kSavedAtMark = ~std::uint64_t{0};
EntryStamp SavedAtStamp();
// Waits until file times taken from now on are later than the moment `savedAt` holds: they come
// from a clock that ticks coarser (up to ten milliseconds here) than the one SavedAtStamp reads.
// A snapshot that has waited so before it ends sees every change after it.
void WaitPastSavedAt(const EntryStamp& savedAt);
// Whether the entry stamped `now` by the change scan differs from its snapshot record.
bool ChangedSince(const EntryStamp& now, const EntryStamp& recorded);

// Collects records and writes them in large blocks. Once a write has failed, every later call
// fails too: the records that block held are lost.
class RecordWriter {
  public:
    explicit RecordWriter(HFILE file);

    // A record: the kind byte when one is given, the length field, the path and its zero byte.
    bool AppendPathRecord(std::string_view path);
    bool AppendPathRecord(char kind, std::string_view path);
    // A snapshot record of format 11: the path record followed by the stamp.
    bool AppendStampedRecord(std::string_view path, const EntryStamp& stamp);
    // Writes what is collected; false when the write failed now or earlier.
    bool Flush();

  private:
    // Room for `bytes` more in the block, writing the block out first when they do not fit.
    char* Reserve(std::size_t bytes);

    HFILE file_;
    std::unique_ptr<char[]> block_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// Reads the records of DIRDATA.DAT one by one (DIFFDATA.DAT is read whole: core/ChangeRecords).
class SnapshotRecordReader {
  public:
    enum class Result { Record, End, Unreadable };

    // `stamped`: the records carry stamps (format 11).
    explicit SnapshotRecordReader(HFILE file, bool stamped = false);

    // Record: path() holds the next record's path. End: the file ended cleanly after the last
    // record. Unreadable: a read failed, the file ends inside a record, or the length field is 0
    // or absurd (over 65536), or the path lacks its zero byte, or the file ends inside the stamp,
    // or the record is out of walk order (damage, or a file that no walk wrote: the comparison
    // would report wrong changes).
    Result Next();
    // The path of the last record read (it stays after the end).
    const std::string& path() const { return path_; }
    // The stamp of the last snapshot record read, when the records carry stamps.
    const EntryStamp& stamp() const { return stamp_; }

  private:
    // The length field and the path of one record, with the checks of Next() but the order and
    // the stamp.
    Result ReadPathRecord();
    // Copies `count` bytes to `out`; returns how many were available before the end of the file,
    // or -1 after a read error.
    long long Take(char* out, std::size_t count);

    HFILE file_;
    bool stamped_;
    EntryStamp stamp_;
    std::unique_ptr<char[]> block_;
    std::size_t filled_ = 0;
    std::size_t position_ = 0;
    std::string path_;
    std::string previous_;
};
