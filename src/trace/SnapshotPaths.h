// What existed before a watched session: the entries of the snapshot its save wrote
// (DIRDATA.DAT), held in walk order, as the save recorded them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/Types.h"

class SnapshotPaths {
  public:
    // Reads the snapshot of the program directory whole; false after the file message of its
    // failure (as the delete shows it).
    bool Load(HWND owner, const std::string& programDirectory);

    bool Holds(std::string_view path) const;
    // The entries below `folder`, not the folder itself.
    std::vector<std::string> Below(std::string_view folder) const;

    // Whether names are recorded as the host spells them (version 11), not lowered.
    bool exactNames() const { return exactNames_; }
    // The drives the save walked (bit 0 = A:).
    ULONG driveMap() const { return driveMap_; }

  private:
    std::vector<std::string> paths_;
    bool exactNames_ = false;
    ULONG driveMap_ = 0;
};
