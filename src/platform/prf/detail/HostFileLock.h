// The advisory lock that makes writers of a profile file in several processes take turns. It is
// taken on the profile itself, so that no other file appears beside it (a walk of the drives
// running meanwhile would record one): an open-file-description lock (fcntl F_OFD_SETLKW), which
// on Linux does not meet the flock that the program's actions hold on the program directory,
// where profiles live too.
#pragma once

#include <string>

#include "platform/dos/detail/UniqueFd.h"

namespace prf {

enum class LockState {
    Held,
    // Nothing has the name (its folder exists), so there is nothing to lock: the writer creates
    // the file with CreateHostFile, which fails when another writer was first.
    Missing,
    Failed,  // anything but a regular file, one that cannot be opened for writing, no folder
};

// An exclusive lock on the file, held for the object's lifetime and ended by the end of the
// process too. The file is replaced by rename: a writer that waited on a file replaced meanwhile
// locks the file that has the name now.
class HostFileLock {
  public:
    explicit HostFileLock(const std::string& path);
    HostFileLock(const HostFileLock&) = delete;
    HostFileLock& operator=(const HostFileLock&) = delete;

    LockState State() const { return state_; }
    bool Held() const { return state_ == LockState::Held; }

  private:
    LockState state_ = LockState::Failed;
    dos::UniqueFd fd_;  // closing it ends the lock
};

}  // namespace prf
