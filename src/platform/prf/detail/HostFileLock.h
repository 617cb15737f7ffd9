// The advisory lock that makes writers of a profile file in several processes take turns.
#pragma once

#include <string>

#include "platform/dos/detail/UniqueFd.h"

namespace prf {

// An exclusive flock on the hidden lock file ".NAME.lock" beside the file NAME, held for the
// object's lifetime. The lock file exists only while a writer holds it (or after a writer was
// killed, until the next one is done), so a folder that held a profile can be removed. The
// profile itself is not locked: it is replaced by rename, and a lock on the file a writer opened
// would not keep out a writer that opens the new file behind the same name.
class HostFileLock {
  public:
    explicit HostFileLock(const std::string& path);
    ~HostFileLock();
    HostFileLock(const HostFileLock&) = delete;
    HostFileLock& operator=(const HostFileLock&) = delete;

    bool Held() const { return static_cast<bool>(fd_); }

  private:
    std::string lockPath_;
    dos::UniqueFd fd_;  // closed after the name is removed, which ends the lock
};

}  // namespace prf
