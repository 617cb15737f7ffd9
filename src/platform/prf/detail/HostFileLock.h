// The advisory lock that makes writers of a profile file in several processes take turns.
#pragma once

#include <string>

#include "platform/dos/detail/UniqueFd.h"

namespace prf {

// An exclusive flock on the hidden lock file ".NAME.lock" beside the file NAME, held for the
// object's lifetime. The lock file stays: removing it would let two writers lock two files. Its
// leading dot keeps it out of listings that leave out hidden files.
class HostFileLock {
  public:
    explicit HostFileLock(const std::string& path);

    bool Held() const { return static_cast<bool>(fd_); }

  private:
    UniqueFd fd_;
};

}  // namespace prf
