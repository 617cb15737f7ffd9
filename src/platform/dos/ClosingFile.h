// An open file that closes itself, and the read of a whole file through it: the pieces every
// reader of a work file needs, so that no caller closes by hand on each of its paths.
#pragma once

#include <string>

#include "platform/dos/Files.h"

// Owns a handle that DosOpen returned; DosClose when the object goes.
class ClosingFile {
  public:
    explicit ClosingFile(HFILE handle) : handle_(handle) {}
    ClosingFile(const ClosingFile&) = delete;
    ClosingFile& operator=(const ClosingFile&) = delete;
    ~ClosingFile() { DosClose(handle_); }
    HFILE get() const { return handle_; }

  private:
    HFILE handle_;
};

// The file's bytes from the current position to its end; what was read before a read error.
std::string ReadToEnd(HFILE file);
