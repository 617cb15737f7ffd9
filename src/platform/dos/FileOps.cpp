#include "platform/dos/FileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/detail/Attributes.h"
#include "platform/dos/detail/FolderNames.h"
#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"

using namespace dos;

namespace {

// Resolves a path and reads its entry without following a link.
APIRET Inspect(std::string_view os2Path, HostLocation& location, struct stat& info) {
    if (const APIRET error = ResolveLocation(os2Path, location); error != NO_ERROR)
        return error;
    if (lstat(location.hostPath.c_str(), &info) != 0) {
        return ErrorFromErrno(errno, location.hostPath);
    }
    return NO_ERROR;
}

// Removes the entry at the resolved path, keeping the remembered listing of its folder.
APIRET Unlink(const HostLocation& location) {
    if (RemoveFromFolder(location.hostPath,
                         [&location] { return ::unlink(location.hostPath.c_str()); }) != 0) {
        return ErrorFromErrno(errno, location.hostPath);
    }
    return NO_ERROR;
}

}  // namespace

APIRET DosMove(std::string_view oldName, std::string_view newName) {
    HostLocation from;
    struct stat info;
    if (const APIRET error = Inspect(oldName, from, info); error != NO_ERROR)
        return error;
    HostLocation to;
    if (const APIRET error = ResolveLocation(newName, to); error != NO_ERROR)
        return error;
    if (from.isBase || to.isBase)
        return ERROR_ACCESS_DENIED;
    if (from.base != to.base)
        return ERROR_NOT_SAME_DEVICE;
    struct stat existing;
    if (lstat(to.hostPath.c_str(), &existing) == 0)
        return ERROR_ACCESS_DENIED;
    // RENAME_NOREPLACE closes the gap between the check above and the rename; a host file system
    // without it gets the plain rename after the check.
    const int result = RemoveFromFolder(from.hostPath, [&from, &to, &info] {
        const int moved = ::renameat2(AT_FDCWD, from.hostPath.c_str(), AT_FDCWD,
                                      to.hostPath.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL && !S_ISDIR(info.st_mode))
            return ::rename(from.hostPath.c_str(), to.hostPath.c_str());
        return moved;
    });
    if (result != 0) {
        if (errno == EXDEV)
            return ERROR_NOT_SAME_DEVICE;
        return ErrorFromErrno(errno, to.hostPath);
    }
    return NO_ERROR;
}

APIRET DosDelete(std::string_view fileName) {
    HostLocation location;
    struct stat info;
    if (const APIRET error = Inspect(fileName, location, info); error != NO_ERROR)
        return error;
    if (S_ISDIR(info.st_mode))
        return ERROR_ACCESS_DENIED;
    if (S_ISREG(info.st_mode) && IsReadOnlyMode(info.st_mode))
        return ERROR_ACCESS_DENIED;
    return Unlink(location);
}

APIRET DosDeleteHardLink(std::string_view fileName) {
    HostLocation location;
    struct stat info;
    if (const APIRET error = Inspect(fileName, location, info); error != NO_ERROR)
        return error;
    // Removing a name asks nothing of the file's own mode on the host.
    if (!S_ISREG(info.st_mode) || info.st_nlink < 2)
        return ERROR_ACCESS_DENIED;
    return Unlink(location);
}

APIRET DosDeleteDir(std::string_view directory) {
    HostLocation location;
    struct stat info;
    if (const APIRET error = Inspect(directory, location, info); error != NO_ERROR)
        return error;
    // A drive's root or the current directory is never removed.
    if (location.isBase)
        return ERROR_ACCESS_DENIED;
    if (!S_ISDIR(info.st_mode))
        return ERROR_PATH_NOT_FOUND;
    if (RemoveFromFolder(location.hostPath,
                         [&location] { return ::rmdir(location.hostPath.c_str()); }) != 0) {
        return ErrorFromErrno(errno, location.hostPath);
    }
    return NO_ERROR;
}

namespace {

APIRET CreateDir(std::string_view directory, mode_t mode) {
    HostLocation location;
    if (const APIRET error = ResolveLocation(directory, location); error != NO_ERROR)
        return error;
    if (location.isBase)
        return ERROR_ACCESS_DENIED;
    if (::mkdir(location.hostPath.c_str(), mode) != 0) {
        return ErrorFromErrno(errno, location.hostPath);
    }
    return NO_ERROR;
}

}  // namespace

APIRET DosCreateDir(std::string_view directory) {
    return CreateDir(directory, 0777);
}

APIRET DosCreatePrivateDir(std::string_view directory) {
    return CreateDir(directory, 0700);
}

APIRET DosQueryPathInfo(std::string_view path, ULONG infoLevel, FILESTATUS3* info) {
    if (infoLevel != FIL_STANDARD || info == nullptr)
        return ERROR_INVALID_PARAMETER;
    HostLocation location;
    struct stat entry;
    if (const APIRET error = Inspect(path, location, entry); error != NO_ERROR)
        return error;
    bool mountPoint = false;
    if (S_ISDIR(entry.st_mode) && !location.isBase) {
        struct stat parent;
        const std::string parentPath(HostParent(location.hostPath));
        mountPoint = lstat(parentPath.c_str(), &parent) == 0 && parent.st_dev != entry.st_dev;
    }
    info->attrFile = AttributesFromMode(entry.st_mode, mountPoint);
    // Sizes beyond 32 bits are reported as the largest size that fits.
    info->cbFile = S_ISDIR(entry.st_mode)
                       ? 0
                       : static_cast<ULONG>(std::min<std::uint64_t>(
                             static_cast<std::uint64_t>(entry.st_size), UINT32_MAX));
    return NO_ERROR;
}

APIRET DosSetPathInfo(std::string_view path, ULONG infoLevel, const FILESTATUS3* info) {
    if (infoLevel != FIL_STANDARD || info == nullptr)
        return ERROR_INVALID_PARAMETER;
    HostLocation location;
    struct stat entry;
    if (const APIRET error = Inspect(path, location, entry); error != NO_ERROR)
        return error;
    const bool readOnly = (info->attrFile & FILE_READONLY) != 0;
    if (S_ISLNK(entry.st_mode)) {
        // A link has no permissions of its own: it is never read-only and cannot be made so.
        return readOnly ? ERROR_ACCESS_DENIED : NO_ERROR;
    }
    // Read-only takes every write bit away; clearing it gives the owner write access back.
    const mode_t mode = readOnly ? (entry.st_mode & ~mode_t{0222}) : (entry.st_mode | S_IWUSR);
    if (mode == entry.st_mode)
        return NO_ERROR;
    if (::chmod(location.hostPath.c_str(), mode & 07777) != 0) {
        return ErrorFromErrno(errno, location.hostPath);
    }
    return NO_ERROR;
}
