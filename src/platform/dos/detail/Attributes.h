// OS/2 file attributes derived from host metadata read without following links.
#pragma once

#include <string_view>

#include "platform/dos/Types.h"

namespace dos {

// Attributes of a host entry from its mode (type and permission bits, as lstat gives them).
// `name` decides FILE_HIDDEN (a leading '.'; "." and ".." are not hidden); `mountPoint` marks a
// directory that lies on another file system than its parent. A symbolic link is an ordinary
// file that is never read-only.
ULONG AttributesFromMode(unsigned mode, std::string_view name, bool mountPoint);

// Whether a regular file or folder with this mode is read-only (owner write bit clear).
bool IsReadOnlyMode(unsigned mode);

}  // namespace dos
