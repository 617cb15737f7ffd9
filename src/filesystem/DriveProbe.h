// The drive probe: whether a drive may be walked at all.
#pragma once

#include <string>

#include "platform/dos/Types.h"

// 1 when drive `drive` (1 = A:) is a local drive with a medium and the file system HPFS or FAT,
// else 0; never shows a message. When `fileSystemName` is given it receives the name of the
// drive's file-system driver ("HPFS", "FAT", "CDFS", ...), empty when the drive cannot be queried.
int IsScannableDrive(ULONG drive, std::string* fileSystemName = nullptr);
