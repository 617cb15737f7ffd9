/*
 * Moves single values between profiles while other programs may be changing the source.
 * CopyApplicationValues calls CopyValue for each key, which has ReadValue fetch the bytes and then
 * writes them; each layer passes its outcome up as a status, and only the top one turns a failure
 * into a message box.
 */
#include "profiles/ProfileTransfer.h"

#include <utility>

#include <cstddef>
#include <optional>

#include "platform/pm/MessageBox.h"
#include "profiles/NameList.h"

void ShowProfileMessage(std::string_view text) {
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, "Quorin Kelno", 0, MB_OK | MB_ERROR);
}

ValueRead ReadValue(HINI source, const char* application, const char* key) {
    ULONG size = 0;
    if (!PrfQueryProfileSize(source, application, key, &size)) {
        return {ValueStatus::SizeFailed, {}};
    }
    while (size != 0) {
        // The spare byte reveals growth. For a size of 10 the call may fill 11 bytes: a count of
        // 10 or less means the value came whole, while 11 means it is now longer than asked, so
        // the size is queried again and the loop repeats.
        std::vector<std::byte> bytes(std::size_t{size} + 1);
        ULONG count = size + 1;
        if (!PrfQueryProfileData(source, application, key, bytes.data(), &count)) {
            // A failed read is checked against the profile once more, since a key deleted after
            // the size query is no error.
            return {VanishedFromProfile(source, application, key) ? ValueStatus::Absent
                                                                  : ValueStatus::ReadFailed,
                    {}};
        }
        if (count <= size) {
            // The value may also have shrunk, even to nothing, so the buffer is cut to the bytes
            // delivered.
            bytes.resize(count);
            return {count == 0 ? ValueStatus::Empty : ValueStatus::Read, std::move(bytes)};
        }
        if (!PrfQueryProfileSize(source, application, key, &size)) {
            return {ValueStatus::SizeFailed, {}};
        }
    }
    // Reached when a size query, the first or a repeated one, answers 0: there is nothing to read.
    return {ValueStatus::Empty, {}};
}

ValueCopy CopyValue(HINI source, HINI target, const std::string& application,
                    const std::string& key, bool keepEmpty) {
    const ValueRead value = ReadValue(source, application.c_str(), key.c_str());
    switch (value.status) {
        case ValueStatus::Absent:
            return ValueCopy::Absent;
        case ValueStatus::SizeFailed:
            return ValueCopy::SizeFailed;
        case ValueStatus::ReadFailed:
            return ValueCopy::ReadFailed;
        case ValueStatus::Empty:
            if (!keepEmpty) {
                return ValueCopy::Absent;
            }
            break;
        case ValueStatus::Read:
            break;
    }
    // An empty value is written from a buffer too: no buffer would delete the key.
    const std::byte none{};
    // data() of an empty vector may be null, which would turn the write into a deletion; the
    // address of a dummy byte with length 0 avoids that.
    const void* bytes = value.bytes.empty() ? &none : value.bytes.data();
    return PrfWriteProfileData(target, application.c_str(), key.c_str(), bytes,
                               static_cast<ULONG>(value.bytes.size()))
               ? ValueCopy::Copied
               : ValueCopy::WriteFailed;
}

bool CopyApplicationValues(HINI source, HINI target, const std::string& application,
                           const std::vector<std::string>& keys,
                           const ValueCopyMessages& messages) {
    for (const std::string& key : keys) {
        // Stays unset for outcomes that let the loop go on, so that even an empty message text
        // would still count as a failure.
        std::optional<std::string_view> failure;
        switch (CopyValue(source, target, application, key, false)) {
            case ValueCopy::Copied:
            case ValueCopy::Absent:  // an empty value is not copied
                break;
            case ValueCopy::SizeFailed:
                failure = messages.sizeFailed;
                break;
            case ValueCopy::ReadFailed:
                failure = messages.readFailed;
                break;
            case ValueCopy::WriteFailed:
                failure = messages.writeFailed;
                break;
        }
        if (failure) {
            ShowProfileMessage(*failure);
            return false;
        }
    }
    return true;
}
