/*
 * Finds the host entry behind an OS/2 path by resolving it and reading device and inode with
 * lstat, so a link is identified as itself. The output is filled in only after both steps succeed.
 */
#include "platform/dos/Identity.h"

#include <cerrno>

#include <sys/stat.h>

#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"

using namespace dos;

bool EntryIdentity::LiesWithin(const EntryIdentity& folder) const {
    // The slash test keeps "/srv/cd" out of "/srv/c"; a folder of "/" already ends in the slash.
    return hostPath.size() > folder.hostPath.size() && hostPath.starts_with(folder.hostPath) &&
           (hostPath[folder.hostPath.size()] == '/' || folder.hostPath.ends_with('/'));
}

APIRET DosQueryEntryIdentity(std::string_view path, EntryIdentity* identity) {
    if (identity == nullptr)
        return ERROR_INVALID_PARAMETER;
    HostLocation location;
    if (const APIRET error = ResolveLocation(path, location); error != NO_ERROR)
        return error;
    struct stat info;
    if (lstat(location.hostPath.c_str(), &info) != 0)
        return ErrorFromErrno(errno, location.hostPath);
    identity->device = static_cast<std::uint64_t>(info.st_dev);
    identity->inode = static_cast<std::uint64_t>(info.st_ino);
    identity->hostPath = HostNormalPath(location.hostPath);
    return NO_ERROR;
}
