// The host side of profile files: reading a file with the identity that tells whether it changed
// since, and replacing it atomically and durably (detail/HostFileLock.h makes writers in several
// processes take turns). A symbolic link in the last component is never followed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/prf/ProfileContents.h"

struct stat;

namespace prf {

// What changes whenever any writer replaces or rewrites a file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of a file as stat or fstat describes it.
FileIdentity IdentityOf(const struct stat& status);

// Present: a regular file. Missing: nothing has that name. Unreadable: anything else (a folder,
// a link, no permission, a folder on the way that is a file).
enum class FileState { Present, Missing, Unreadable };

struct FileStat {
    FileState state = FileState::Missing;
    FileIdentity identity;
};
FileStat StatHostFile(const std::string& path);

struct FileRead {
    FileState state = FileState::Missing;
    FileIdentity identity;
    std::optional<Bytes> bytes;  // nothing when the file is larger than 32-bit offsets can reach
};
FileRead ReadHostFile(const std::string& path);

// Replaces (or creates) the file: the bytes go to a hidden temporary file beside it, which is
// flushed to disk and renamed over the file, then the folder is flushed; a crash leaves the old or
// the new content. The permission bits of the old file are kept, and a file without owner write
// permission is read-only: it is not replaced. Returns the new file's identity.
std::optional<FileIdentity> WriteHostFileAtomically(const std::string& path,
                                                    std::span<const std::byte> bytes);

}  // namespace prf
