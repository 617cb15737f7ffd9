// What profile copy and profile comparison share: a profile handle that closes itself, their
// error box, and the copy of an application's values from one profile into another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/prf/Profile.h"

// A profile opened with PrfOpenProfile (a missing file is created); closing it writes what was
// stored, on every path. The handle is 0 when the open failed.
class OpenedProfile {
  public:
    OpenedProfile(HAB hab, const std::string& fileName);
    ~OpenedProfile();
    OpenedProfile(const OpenedProfile&) = delete;
    OpenedProfile& operator=(const OpenedProfile&) = delete;

    HINI Handle() const { return handle_; }

  private:
    HINI handle_ = 0;
};

// The error box of the profile workers: parent and owner the desktop, "Quorin Kelno", MB_OK |
// MB_ERROR.
void ShowProfileMessage(std::string_view text);

// What a failed step of a value copy shows.
struct ValueCopyMessages {
    std::string_view sizeFailed;
    std::string_view readFailed;
    std::string_view writeFailed;
};

// Copies the value of each of the application's `keys` from source to target, byte for byte
// with its length; empty values are skipped. At the first failure shows its message and returns
// false; what was written before stays.
bool CopyApplicationValues(HINI source, HINI target, const std::string& application,
                           const std::vector<std::string>& keys, const ValueCopyMessages& messages);
