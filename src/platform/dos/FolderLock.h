// An exclusive lock on a folder, for as long as the object holds it. It is a lock of the host
// kernel on an open handle of the folder, not a file: no file appears on the drive, and the
// kernel drops the lock when the holder ends, however it ends, so a killed process never leaves
// a stale lock behind. Two handles exclude each other also within one process.
#pragma once

#include <string_view>

#include "platform/dos/Types.h"

class FolderLock {
  public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock without waiting: NO_ERROR when taken, ERROR_DRIVE_LOCKED when another
    // holds it, the error of the path when the folder cannot be opened.
    APIRET Acquire(std::string_view folder);
    bool Held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};
