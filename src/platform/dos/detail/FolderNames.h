// The lookup of one path component in a host folder.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dos/Types.h"

namespace dos {

struct FolderName {
    std::string name;  // as the host stores it, or as given when nothing matches
    bool exists = false;
    bool isFolder = false;  // a real folder, not a link to one
};

// Finds `name` in `folder`: the exact name when it exists, else the byte-wise smallest name that
// equals it ignoring ASCII case. Folder listings are remembered for as long as the folder's
// modification time proves them current: the walker looks up lower-case paths, and without this
// every folder on the way would be read again for each folder below it. A listing of a folder
// changed just before answers only with names the host confirms.
APIRET LookUpName(const std::string& folder, std::string_view name, FolderName& found);

// Runs `remove`, which takes the entry at `hostPath` out of its folder (an unlink, rmdir or
// rename) and returns 0 or -1 as they do, and keeps the folder's remembered listing current:
// deleting the files of a folder one by one would otherwise read the whole folder for each.
int RemoveFromFolder(const std::string& hostPath, const std::function<int()>& remove);

}  // namespace dos
