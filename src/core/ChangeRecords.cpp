#include "core/ChangeRecords.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/Notifications.h"

namespace {

// A path longer than this cannot come from a walk; its length field is taken as damage rather
// than memory to allocate.
constexpr std::uint32_t kLongestRecordPath = 65536;

// Reads the record at `position` and moves past it; nothing when it is damaged.
std::optional<ChangeRecord> NextRecord(std::string_view data, std::size_t& position) {
    constexpr std::size_t kHeaderSize = 1 + 4;
    if (data.size() - position < kHeaderSize) {
        return std::nullopt;
    }
    const char kind = data[position];
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) {
        length = (length << 8) | static_cast<unsigned char>(data[position + 1 + i]);
    }
    if (length == 0 || length > kLongestRecordPath ||
        data.size() - position - kHeaderSize < length) {
        return std::nullopt;
    }
    const std::string_view stored = data.substr(position + kHeaderSize, length);
    const std::string_view path = stored.substr(0, length - 1);
    if (stored.back() != '\0' || path.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    position += kHeaderSize + length;
    return ChangeRecord{kind, path};
}

std::string_view ChangeLinePrefix(char kind) {
    switch (kind) {
        case 'n':
            return kNewEntryPrefix;
        case 'c':
            return kChangedEntryPrefix;
        default:
            return kRemovedEntryPrefix;
    }
}

}  // namespace

ChangeRecordList ReadChangeRecords(std::string_view data) {
    ChangeRecordList list;
    std::size_t position = 0;
    while (const std::optional<ChangeRecord> record = NextRecord(data, position)) {
        list.records.push_back(*record);
    }
    list.complete = position == data.size();
    return list;
}

std::string ChangeLine(const ChangeRecord& record) {
    return std::string(ChangeLinePrefix(record.kind)).append(record.path);
}
