#include "platform/prf/detail/HostFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/detail/Resolve.h"

namespace prf {

namespace {

bool LockExclusively(int fd) {
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// Whether the lock file's name still leads to the open file: the previous holder removes it just
// before it unlocks, so a waiter may end up holding a file that nobody else can find.
bool StillNamed(int fd, const std::string& lockPath) {
    struct stat opened;
    struct stat named;
    return fstat(fd, &opened) == 0 && lstat(lockPath.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

HostFileLock::HostFileLock(const std::string& path)
    : lockPath_(dos::HostJoin(dos::HostParent(path),
                              "." + std::string(dos::HostBaseName(path)) + ".lock")) {
    for (;;) {
        dos::UniqueFd fd(
            open(lockPath_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd || !LockExclusively(fd.get())) {
            return;
        }
        if (StillNamed(fd.get(), lockPath_)) {
            fd_ = std::move(fd);
            return;
        }
    }
}

HostFileLock::~HostFileLock() {
    if (fd_) {
        // Removed while still locked: a writer that opens the name afterwards creates a new file,
        // and one that waits on this file sees that the name has moved on.
        unlink(lockPath_.c_str());
    }
}

}  // namespace prf
