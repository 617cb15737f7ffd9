// OS/2 file attributes derived from host metadata read without following links.
#pragma once

#include "platform/dos/Types.h"

namespace dos {

// Attributes of a host entry from its mode (type and permission bits, as lstat gives them).
// `mountPoint` marks a directory that lies on another file system than its parent. A symbolic
// link is an ordinary file that is never read-only. FILE_HIDDEN is never set: Linux has no such
// attribute, and installers put real content under names beginning with '.' (node_modules/.bin,
// ~/.local), which a walk must see like any other.
ULONG AttributesFromMode(unsigned mode, bool mountPoint);

// Whether a regular file or folder with this mode is read-only (owner write bit clear).
bool IsReadOnlyMode(unsigned mode);

}  // namespace dos
