/*
 * Keeps at most one open handle per object and builds the whole-file read on it. Opening first
 * closes what was held, and the handle is stored only after the open succeeded, so a failed open
 * leaves the object empty.
 */
#include "platform/dos/FileHandle.h"

bool FileHandle::Open(std::string_view name, ULONG openFlag, ULONG openMode) {
    Close();
    HFILE handle = 0;
    ULONG action = 0;
    if (DosOpen(name, &handle, &action, 0, FILE_NORMAL, openFlag, openMode) != NO_ERROR) {
        return false;
    }
    handle_ = handle;
    return true;
}

bool FileHandle::OpenReplacement(std::string_view name) {
    Close();
    HFILE handle = 0;
    if (DosOpenReplacement(name, &handle) != NO_ERROR) {
        return false;
    }
    handle_ = handle;
    return true;
}

bool FileHandle::Commit() {
    // The handle stays held after a commit; Close or the destructor still has to release it.
    return handle_ && DosCommitReplacement(*handle_) == NO_ERROR;
}

APIRET FileHandle::Close() {
    if (!handle_) {
        return NO_ERROR;
    }
    const APIRET result = DosClose(*handle_);
    // Emptied even when DosClose failed, so the destructor does not close the same handle again.
    handle_.reset();
    return result;
}

APIRET ReadToEnd(HFILE file, std::string& bytes) {
    bytes.clear();
    std::string block(64 * 1024, '\0');
    for (;;) {
        ULONG actual = 0;
        if (const APIRET error =
                DosRead(file, block.data(), static_cast<ULONG>(block.size()), &actual);
            error != NO_ERROR) {
            return error;
        }
        // Only a read of zero bytes ends the loop; a short one is appended and reading goes on.
        if (actual == 0) {
            return NO_ERROR;
        }
        bytes.append(block, 0, actual);
    }
}

std::optional<std::string> ReadWholeFile(std::string_view name) {
    FileHandle file;
    std::string bytes;
    if (!file.Open(name, OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
                   OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE) ||
        ReadToEnd(file.get(), bytes) != NO_ERROR) {
        return std::nullopt;
    }
    return bytes;
}
