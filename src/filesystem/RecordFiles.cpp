#include "filesystem/RecordFiles.h"

#include <algorithm>
#include <cstdint>

#include "filesystem/DirectoryWalk.h"

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// No path comes near this length; a larger length field is damage, not a record to allocate.
constexpr std::uint32_t kLargestRecord = 65536;

void StoreLength(char* out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        *out++ = static_cast<char>((value >> shift) & 0xFF);
    }
}

// Whether `path` may follow `previous` in a snapshot: later in walk order, or equal to it or to one
// of its folders, which the walk repeats for names that differ from the one before only in letter
// case (SUB and sub are both listed as sub).
bool MayFollow(std::string_view previous, std::string_view path) {
    if (!WalkOrderLess(path, previous)) {
        return true;
    }
    return previous.starts_with(path) && previous[path.size()] == '\\';
}

std::uint32_t LengthFrom(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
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
    StoreLength(out, static_cast<std::uint32_t>(path.size() + 1));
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

SnapshotRecordReader::SnapshotRecordReader(HFILE file)
    : file_(file), block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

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
    if (record == Result::Record && !previous_.empty() && !MayFollow(previous_, path_)) {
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
    const std::uint32_t length = LengthFrom(lengthBytes);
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

SnapshotRecordReader::Result SnapshotRecordReader::NextChange() {
    const long long kindRead = Take(&kind_, 1);
    if (kindRead == 0) {
        return Result::End;
    }
    if (kindRead != 1) {
        return Result::Unreadable;
    }
    const Result record = ReadPathRecord();
    return record == Result::End ? Result::Unreadable : record;
}
