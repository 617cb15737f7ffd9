// The owning handle of an opened profile: what every user of a profile file above the platform
// uses, so that no caller closes by hand on each path.
#pragma once

#include <string>

#include "platform/prf/Profile.h"

// A profile opened with PrfOpenProfile (a missing file is created), closed when the object goes:
// the close writes what was stored. get() is 0 when the open failed.
class ProfileHandle {
  public:
    ProfileHandle(HAB hab, const std::string& fileName)
        : handle_(PrfOpenProfile(hab, fileName.c_str())) {}
    ProfileHandle(const ProfileHandle&) = delete;
    ProfileHandle& operator=(const ProfileHandle&) = delete;
    ~ProfileHandle() { Close(); }

    HINI get() const { return handle_; }
    // PrfCloseProfile now; FALSE when the file could not be written, TRUE when nothing is open.
    BOOL Close() {
        const HINI handle = handle_;
        handle_ = 0;
        return handle == 0 || PrfCloseProfile(handle);
    }

  private:
    HINI handle_ = 0;
};
