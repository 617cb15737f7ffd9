// Which drives the file-system workers walk, and how: the drive selection rule and the system
// directory path. The snapshot applies the rule to the job's drive map, the change scan to the
// drive map of the snapshot's header, so both walk the same drives the same way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "filesystem/DetailText.h"
#include "filesystem/DirectoryWalk.h"
#include "platform/pm/Types.h"

// The system directory path from a PATH value: lowered, up to the first "\os2" followed by ";",
// starting at the drive letter before the nearest colon in front of it. "C:\OS2\MDOS;C:\OS2;C:\"
// gives c:\os2. Nothing when no entry ends so or no drive letter stands before it.
std::optional<std::string> SystemDirectoryPath(std::string_view pathValue);

// What the workers need of the boot drive, read once per run.
struct BootSystem {
    ULONG bootDrive = 0;                         // 1 = A:
    std::optional<std::string> systemDirectory;  // from the environment's PATH
};
BootSystem ReadBootSystem();

// For each drive from C: to Z: that the rule picks (bit set and IsScannableDrive, or the boot
// drive whatever its bit and probe say), in this order: posts the status text "Analysiere
// Laufwerk " + letter + ":", hands the drive's walk and the run's detail text to `walked`,
// posts an empty detail text.
// A selected drive is walked from its root with `findAttributes`; the boot drive with its bit
// clear only through its system directory, with mask 49, and not at all without one. Every walk
// reads the entries' stamps or not, as `stamps` says.
// Folders that the walks cannot read are added to `unread`.
// Returns false as soon as `walked` does.
bool ForEachWalkedDrive(HWND owner, ULONG driveMap, ULONG findAttributes, EntryStamps stamps,
                        const BootSystem& boot, UnreadFolders& unread,
                        const std::function<bool(EntryWalk&, DetailText&)>& walked);
