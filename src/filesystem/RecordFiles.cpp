#include "filesystem/RecordFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "filesystem/DirectoryWalk.h"

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// No path comes near this length; a larger length field is damage, not a record to allocate.
constexpr std::uint32_t kLargestRecord = 65536;

template <typename Value>
void StoreLittleEndian(char* out, Value value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(Value); ++i) {
        out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

template <typename Value>
Value LoadLittleEndian(const char* bytes) {
    std::uint64_t bits = 0;
    for (std::size_t i = sizeof(Value); i-- > 0;) {
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return static_cast<Value>(bits);
}

constexpr std::size_t kStampBytes = sizeof(std::uint64_t) + sizeof(std::int64_t);

// Whether `path` may follow `previous` in a snapshot: later in walk order, or equal to it or to one
// of its folders, which the walk repeats for names that differ from the one before only in letter
// case (SUB and sub are both listed as sub).
bool MayFollow(std::string_view previous, std::string_view path) {
    if (!WalkOrderLess(path, previous)) {
        return true;
    }
    return previous.starts_with(path) && previous[path.size()] == '\\';
}

}  // namespace

RecordWriter::RecordWriter(HFILE file)
    : file_(file), block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

char* RecordWriter::Reserve(std::size_t bytes) {
    if (failed_ || (used_ + bytes > kBlockSize && !Flush())) {
        return nullptr;
    }
    // No path comes near the block's size; a record that cannot fit fails like a write.
    if (bytes > kBlockSize) {
        failed_ = true;
        return nullptr;
    }
    char* room = block_.get() + used_;
    used_ += bytes;
    return room;
}

bool RecordWriter::AppendPathRecord(std::string_view path) {
    char* out = Reserve(sizeof(std::uint32_t) + path.size() + 1);
    if (out == nullptr) {
        return false;
    }
    StoreLittleEndian(out, static_cast<std::uint32_t>(path.size() + 1));
    std::copy(path.begin(), path.end(), out + sizeof(std::uint32_t));
    out[sizeof(std::uint32_t) + path.size()] = '\0';
    return true;
}

bool RecordWriter::AppendPathRecord(char kind, std::string_view path) {
    char* out = Reserve(1);
    if (out == nullptr) {
        return false;
    }
    *out = kind;
    return AppendPathRecord(path);
}

EntryStamp SavedAtStamp() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return {kSavedAtMark, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(), 0};
}

void WaitPastSavedAt(const EntryStamp& savedAt) {
    constexpr std::chrono::milliseconds kTwoTicks{20};
    std::this_thread::sleep_until(
        std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds(savedAt.lastWrite))) +
        kTwoTicks);
}

bool ChangedSince(const EntryStamp& now, const EntryStamp& recorded) {
    if (recorded.size == kSavedAtMark) {
        // File times come from a clock a tick coarser than this one: a change in the tick in
        // which the snapshot began, while it walked, may carry that tick's start and go unseen;
        // the snapshot ends only once later changes get later times. Changes before the
        // snapshot are never taken for changes after it.
        // A folder now (its stamp is zero) where a file was is changed too.
        return now == EntryStamp{} || now.lastChange > recorded.lastWrite;
    }
    return now.size != recorded.size || now.lastWrite != recorded.lastWrite;
}

bool RecordWriter::AppendStampedRecord(std::string_view path, const EntryStamp& stamp) {
    if (!AppendPathRecord(path)) {
        return false;
    }
    char* out = Reserve(kStampBytes);
    if (out == nullptr) {
        return false;
    }
    StoreLittleEndian(out, stamp.size);
    StoreLittleEndian(out + sizeof stamp.size, stamp.lastWrite);
    return true;
}

bool RecordWriter::Flush() {
    if (failed_) {
        return false;
    }
    if (used_ != 0) {
        ULONG written = 0;
        const ULONG size = static_cast<ULONG>(used_);
        if (DosWrite(file_, block_.get(), size, &written) != NO_ERROR || written != size) {
            failed_ = true;
            return false;
        }
        used_ = 0;
    }
    return true;
}

SnapshotRecordReader::SnapshotRecordReader(HFILE file, bool stamped)
    : file_(file), stamped_(stamped), block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

long long SnapshotRecordReader::Take(char* out, std::size_t count) {
    std::size_t copied = 0;
    while (copied < count) {
        if (position_ == filled_) {
            ULONG read = 0;
            position_ = 0;
            filled_ = 0;
            if (DosRead(file_, block_.get(), static_cast<ULONG>(kBlockSize), &read) != NO_ERROR) {
                return -1;
            }
            filled_ = read;
            if (read == 0) {
                break;
            }
        }
        const std::size_t chunk = std::min(count - copied, filled_ - position_);
        std::copy_n(block_.get() + position_, chunk, out + copied);
        position_ += chunk;
        copied += chunk;
    }
    return static_cast<long long>(copied);
}

SnapshotRecordReader::Result SnapshotRecordReader::Next() {
    previous_.swap(path_);
    const Result record = ReadPathRecord();
    if (record != Result::Record) {
        return record;
    }
    if (stamped_) {
        char stampBytes[kStampBytes];
        if (Take(stampBytes, kStampBytes) != static_cast<long long>(kStampBytes)) {
            return Result::Unreadable;
        }
        stamp_.size = LoadLittleEndian<std::uint64_t>(stampBytes);
        stamp_.lastWrite = LoadLittleEndian<std::int64_t>(stampBytes + sizeof stamp_.size);
    }
    if (!previous_.empty() && !MayFollow(previous_, path_)) {
        return Result::Unreadable;
    }
    return record;
}

SnapshotRecordReader::Result SnapshotRecordReader::ReadPathRecord() {
    char lengthBytes[4];
    const long long lengthRead = Take(lengthBytes, sizeof lengthBytes);
    if (lengthRead == 0) {
        return Result::End;
    }
    if (lengthRead != static_cast<long long>(sizeof lengthBytes)) {
        return Result::Unreadable;
    }
    const auto length = LoadLittleEndian<std::uint32_t>(lengthBytes);
    if (length == 0 || length > kLargestRecord) {
        return Result::Unreadable;
    }
    path_.resize(length);
    if (Take(path_.data(), length) != length || path_.back() != '\0') {
        return Result::Unreadable;
    }
    path_.pop_back();
    return Result::Record;
}
