// DIFFDATA.DAT records as bytes, for tests that write change files by hand, whole or damaged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The kind, the 32-bit little-endian `length`, then `rest` as it is.
inline std::string ChangeRecordWithLength(char kind, std::uint32_t length, std::string_view rest) {
    std::string record(1, kind);
    for (int i = 0; i < 4; ++i) {
        record += static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    return record.append(rest);
}

// A whole record: the length counts the path and its closing zero.
inline std::string ChangeRecordBytes(char kind, std::string_view path) {
    return ChangeRecordWithLength(kind, static_cast<std::uint32_t>(path.size() + 1),
                                  std::string(path) + '\0');
}
