#include "platform/dos/detail/HostErrors.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

#include "platform/dos/detail/Resolve.h"

using namespace dos;

namespace {

bool IsFolder(std::string_view hostPath) {
    struct stat info;
    return lstat(std::string(hostPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

APIRET dos::ErrorFromErrno(int hostError, std::string_view hostPath, APIRET otherwise) {
    switch (hostError) {
        case 0:
            return NO_ERROR;
        case ENOENT:
            if (hostPath.empty() || IsFolder(HostParent(hostPath)))
                return ERROR_FILE_NOT_FOUND;
            return ERROR_PATH_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTEMPTY:
        case EEXIST:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
        case ELOOP:  // a symbolic link where a file was to be opened: links are not followed
        case ENXIO:  // a FIFO without a reader
        case EBADF:  // handles are checked first: a transfer that the access mode forbids
            return ERROR_ACCESS_DENIED;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ERROR_DISK_FULL;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        default:
            return otherwise;
    }
}
