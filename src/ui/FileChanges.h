// Reading the result files of the main window: DIFFDATA.DAT into the file-changes list, and the
// file helpers it uses.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/Files.h"

// An open file, closed when the object goes.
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

// DosOpen with the arguments given (no extended attributes): 1 on success; 0 after the file
// message IDS_CANNOT_OPEN + the whole path, owned by the main client window.
int OpenFileOrReport(std::string_view path, HFILE* file, ULONG* action, ULONG size, ULONG attribute,
                     ULONG openFlag, ULONG openMode);

// The file's bytes from the current position to its end; what was read before a read error.
std::string ReadToEnd(HFILE file);

// Appends the complete records of DIFFDATA.DAT to the file-changes list, each as "neu : " or
// "gelöscht : " and its path. The first empty, cut-short or absurdly long record ends the list
// quietly; a file that cannot be opened is reported and changes nothing.
void LoadFileChanges();
