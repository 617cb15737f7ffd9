// Whole folder trees, for a delete that takes a new folder with everything it holds: listed and
// removed in one pass each, relative to open folders (no path is resolved twice), never following
// a symbolic link and never leaving the folder's file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Types.h"

// Every entry below the folder `folder` (not the folder itself), folders before what they hold,
// each as `folder`, '\' and the names as the host spells them (escaped as listings escape them).
// ERROR_ACCESS_DENIED when a folder below is another file system's or cannot be read,
// ERROR_PATH_NOT_FOUND when `folder` is no folder.
APIRET DosListTree(std::string_view folder, std::vector<std::string>& paths);

// Removes the folder `folder` and everything below it, as `rm -rf` does: a folder without write
// permission for its owner gets it first. Stops at the first entry that cannot be removed (or that
// lies on another file system) with its error; what was removed before it stays removed.
APIRET DosDeleteTree(std::string_view folder);
