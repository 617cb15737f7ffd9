// Host file access shared by the Dos* calls: opening an existing regular file safely, whole
// transfers, and the atomic replacement of a file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/dos/Types.h"
#include "platform/dos/detail/UniqueFd.h"

namespace dos {

// Opens an existing regular file with the host `flags` (O_RDONLY, O_WRONLY or O_RDWR). A final
// symbolic link is not followed unless `followLink`, a FIFO never blocks the call, and anything
// but a regular file (folder, link, device, FIFO) gives ERROR_ACCESS_DENIED.
APIRET OpenRegularFile(const std::string& hostPath, int flags, UniqueFd& file,
                       bool followLink = false);

// The host path with every symbolic link, "." and ".." resolved; nothing when it cannot be
// (it does not exist, or a folder on the way cannot be searched).
std::optional<std::string> RealHostPath(const std::string& hostPath);

// Transfer until `length` bytes are moved, the end of the file is met (reading), or an error
// occurs; `done` tells how many bytes were moved either way.
APIRET ReadFully(int fd, void* buffer, std::size_t length, std::size_t& done);
APIRET WriteFully(int fd, const void* buffer, std::size_t length, std::size_t& done);

// Flushes the folder that holds `hostPath`, so that a name just made or changed in it outlives a
// crash. A failure loses no data and is not reported.
void FlushFolderOf(std::string_view hostPath);

// Gives the unnamed file open as `fd` (O_TMPFILE) the name `hostPath`, which must be free: 0, or
// -1 with errno (EEXIST when the name is taken). The file is reached through its descriptor's
// entry in /proc, which needs no privilege.
int LinkUnnamedFile(int fd, const std::string& hostPath);

// Whether a file may be replaced by one written beside it: `exists` tells whether anything has the
// target's name. A folder and a read-only file (not a symbolic link, which is replaced itself)
// give ERROR_ACCESS_DENIED.
APIRET InspectReplacementTarget(const std::string& hostPath, bool& exists);

// A file written for its target's folder and renamed over the target once complete, so that the
// target holds its old or its new content, never a mix. While it is written it has no name (a
// nameless file of the folder's file system), so no listing of the folder shows it; only at
// Commit does it get a temporary name, for the moment before the rename. Where the host file
// system has no nameless files it is written under the temporary name. Dropped without Commit it
// is gone again. Create first removes the temporary files that writers which have died left in
// the folder (the name carries the writer's process id).
class ReplacementFile {
  public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    APIRET Create(const std::string& targetHostPath);
    int fd() const { return file_.get(); }
    // Flushes the content to the disk, renames the file over the target and flushes the folder:
    // after a power loss the target holds its old or its new content, never a new name without
    // its bytes (not every host file system writes a renamed file before the rename).
    APIRET Commit();

  private:
    APIRET NameTemporary(const std::string& folder, int nameless);

    std::string target_;
    std::string temporary_;  // empty while the file has no name
    UniqueFd file_;
};

}  // namespace dos
