// The owning handle of an open file and the read of a whole file through it: what every reader
// and writer of a file above the platform uses, so that no caller closes by hand on each path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/Files.h"

// A handle that DosOpen or DosOpenReplacement returned, closed by DosClose when the object goes.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(HFILE handle) : handle_(handle) {}  // takes over an open handle
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }

    // DosOpen of a file with no extended attributes; false when it fails.
    bool Open(std::string_view name, ULONG openFlag, ULONG openMode);
    // DosOpenReplacement: a new file that replaces `name` only when committed; dropped, with the
    // old file left as it was, when the handle is closed uncommitted.
    bool OpenReplacement(std::string_view name);
    // DosCommitReplacement of the open replacement; false when it could not be put in place.
    bool Commit();
    // DosClose now; its result (a late write error, say), or NO_ERROR when nothing is open.
    APIRET Close();
    HFILE get() const { return handle_.value_or(0); }

  private:
    std::optional<HFILE> handle_;
};

// Reads the file from its current position to its end into `bytes`. NO_ERROR, or the error of
// the read that failed; `bytes` then holds what was read before it.
APIRET ReadToEnd(HFILE file, std::string& bytes);
// The whole of an existing file, opened for reading while others may read it too; nothing when it
// cannot be opened or read to its end.
std::optional<std::string> ReadWholeFile(std::string_view name);
