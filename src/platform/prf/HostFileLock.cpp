#include "platform/prf/detail/HostFileLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/dos/detail/Resolve.h"

namespace prf {

HostFileLock::HostFileLock(const std::string& path) {
    const std::string lockPath =
        HostJoin(HostParent(path), "." + std::string(HostBaseName(path)) + ".lock");
    UniqueFd fd(open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
    while (fd && flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return;
        }
    }
    fd_ = std::move(fd);
}

}  // namespace prf
