/*
 * Creates a file complete with its content, without showing a partial one under its name. The
 * bytes go to an unnamed file in the target folder, are flushed, and only then linked to the path.
 * FolderTakesNewFile tells beforehand, without creating anything, whether the folder would accept
 * a new file.
 */
#include "platform/prf/detail/HostFileCreate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/detail/HostIo.h"
#include "platform/dos/detail/Resolve.h"

namespace prf {

CreatedFile CreateHostFile(const std::string& path, std::span<const std::byte> bytes) {
    const std::string folder(dos::HostParent(path));
    const dos::UniqueFd file(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    // EOPNOTSUPP comes from a file system without unnamed files, EISDIR from a kernel that does
    // not know O_TMPFILE; both fall back to a named temporary file.
    if (!file) {
        if (errno != EOPNOTSUPP && errno != EISDIR) {
            return {};
        }
        const auto identity = WriteHostFileAtomically(path, bytes);
        return identity ? CreatedFile{Creation::Created, *identity} : CreatedFile{};
    }
    std::size_t written = 0;
    struct stat status {};
    if (dos::WriteFully(file.get(), bytes.data(), bytes.size(), written) != NO_ERROR ||
        fsync(file.get()) != 0 || fstat(file.get(), &status) != 0) {
        return {};
    }
    // Linking does not replace an existing name, so a file that appeared there meanwhile is kept
    // and reported as NameTaken.
    if (dos::LinkUnnamedFile(file.get(), path) != 0) {
        return {errno == EEXIST ? Creation::NameTaken : Creation::Failed, {}};
    }
    // The new name becomes durable with the folder.
    dos::FlushFolderOf(path);
    return {Creation::Created, IdentityOf(status)};
}

bool FolderTakesNewFile(const std::string& path) {
    const std::string folder(dos::HostParent(path));
    struct stat status {};
    // A new entry needs both write and search permission on the folder; AT_EACCESS checks them for
    // the effective user, as open does.
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace prf
