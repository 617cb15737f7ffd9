// What profile copy and profile comparison share: their error box, the read of one value, and
// the copy of an application's values from one profile into another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prf/Profile.h"

// The error box of the profile workers: parent and owner the desktop, "Quorin Kelno", MB_OK |
// MB_ERROR.
void ShowProfileMessage(std::string_view text);

enum class ValueStatus { Read, Empty, Absent, SizeFailed, ReadFailed };

struct ValueRead {
    ValueStatus status = ValueStatus::Absent;
    std::vector<std::byte> bytes;
};

// Reads one value whole. The buffer is one byte larger than the size asked: a value that grew
// since is noticed and read again rather than copied cut, and a key deleted since counts as
// absent rather than as a failure.
ValueRead ReadValue(HINI source, const char* application, const char* key);

// What came of copying one value.
enum class ValueCopy { Copied, Absent, SizeFailed, ReadFailed, WriteFailed };

// Copies the value of `key` from source to target, byte for byte with its length. The source is
// live and may change meanwhile: a value that grew is read again, a key deleted since is Absent.
// An empty value is copied as empty with `keepEmpty`, else it counts as Absent.
ValueCopy CopyValue(HINI source, HINI target, const std::string& application,
                    const std::string& key, bool keepEmpty);

// What a failed step of a value copy shows.
struct ValueCopyMessages {
    std::string_view sizeFailed;
    std::string_view readFailed;
    std::string_view writeFailed;
};

// Copies the value of each of the application's `keys` from source to target, byte for byte
// with its length; empty values are skipped. At the first failure shows its message and returns
// false; what was written before stays.
bool CopyApplicationValues(HINI source, HINI target, const std::string& application,
                           const std::vector<std::string>& keys, const ValueCopyMessages& messages);
