// An open file of the emulated machine, closed when the object goes.
#pragma once

#include <optional>
#include <string_view>

#include "platform/dos/Files.h"

class FileHandle {
  public:
    FileHandle() = default;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }

    // DosOpen of a file with no extended attributes; false when it fails.
    bool Open(std::string_view name, ULONG openFlag, ULONG openMode) {
        Close();
        HFILE handle = 0;
        ULONG action = 0;
        if (DosOpen(name, &handle, &action, 0, FILE_NORMAL, openFlag, openMode) != NO_ERROR) {
            return false;
        }
        handle_ = handle;
        return true;
    }
    void Close() {
        if (handle_) {
            DosClose(*handle_);
            handle_.reset();
        }
    }
    HFILE get() const { return handle_.value_or(0); }

  private:
    std::optional<HFILE> handle_;
};
