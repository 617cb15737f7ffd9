// Deleting one file whatever its attributes, and saying so when it cannot be done.
#pragma once

#include <string_view>

#include "platform/dos/Types.h"
#include "platform/pm/Types.h"

// Deletes one file; a file refused as read-only loses the attribute and is deleted again, unless
// it has other names (hard links): then only this name goes, and the file keeps its attribute. A
// failure, a missing file included, shows the file message IDS_CANNOT_DELETE with the whole path,
// owned by `mainWindow`. 1 when the name is gone, 0 otherwise.
int ForceDeleteFile(HWND mainWindow, std::string_view path);

// The same without the message: NO_ERROR, or why the name is still there.
APIRET ForceDelete(std::string_view path);
