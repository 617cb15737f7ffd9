#include "platform/prf/detail/HostFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/detail/HostIo.h"

namespace prf {

namespace {

// The lock belongs to the open file description: another open of the file waits for it, in this
// process too.
bool LockExclusively(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;  // from the start to the end, however long the file grows
    while (fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Whether the name still leads to the locked file: the previous holder renamed a new file over it
// before it let go, and nobody else will open the old one again.
bool StillNamed(int fd, const std::string& path) {
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

HostFileLock::HostFileLock(const std::string& path) {
    for (;;) {
        dos::UniqueFd fd;
        const APIRET opened = dos::OpenRegularFile(path, O_RDWR | O_NOCTTY, fd);
        if (opened != NO_ERROR) {
            state_ = opened == ERROR_FILE_NOT_FOUND ? LockState::Missing : LockState::Failed;
            return;
        }
        if (!LockExclusively(fd.get())) {
            return;
        }
        if (StillNamed(fd.get(), path)) {
            fd_ = std::move(fd);
            state_ = LockState::Held;
            return;
        }
    }
}

}  // namespace prf
