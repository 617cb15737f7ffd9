/*
 * Opens a resolved folder and holds an exclusive flock through that descriptor, which the object
 * owns until it is destroyed, moved from or given another lock.
 */
#include "platform/dos/FolderLock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"

using namespace dos;

FolderLock::~FolderLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The source gets -1, so its destructor cannot close the descriptor.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    // A self-move would otherwise close the descriptor and keep its stale number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

APIRET FolderLock::Acquire(std::string_view folder) {
    HostLocation location;
    if (const APIRET error = ResolveLocation(folder, location); error != NO_ERROR)
        return error;
    UniqueFd handle(
        ::open(location.hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!handle)
        return ErrorFromErrno(errno, location.hostPath);
    // flock belongs to the open file description: the kernel releases it with the last handle.
    if (::flock(handle.get(), LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK ? ERROR_DRIVE_LOCKED : ErrorFromErrno(errno, location.hostPath);
    }
    // The old lock goes only once the new one is taken, so a failed call keeps it; acquiring the
    // folder already held gives ERROR_DRIVE_LOCKED.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = handle.release();
    return NO_ERROR;
}
