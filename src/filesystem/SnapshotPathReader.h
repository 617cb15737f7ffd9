// DIRDATA.DAT read start to end for its paths, by what must know what existed before an
// installation (the delete's guard, a watched session).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "filesystem/SnapshotHeader.h"
#include "platform/pm/Types.h"

// Hands each record's path of the program directory's snapshot to `take`, in file order. The
// header when the file was read whole; nothing after the file message (owned by `owner`) of the
// open or read that failed.
std::optional<SnapshotHeader> ReadSnapshotPaths(HWND owner, const std::string& programDirectory,
                                                const std::function<void(std::string_view)>& take);
