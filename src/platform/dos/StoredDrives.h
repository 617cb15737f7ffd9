// The drive table kept with a program directory (QUORIN.DRV), so that quorin-cli run there and
// the window started there need no OS2_DRIVES: a text file of one line per drive,
// "drive C: HPFS /home/anna" ("LAN,remote" for a network drive), and "boot C:".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/Machine.h"

inline constexpr std::string_view kDriveTableFile = "QUORIN.DRV";

// The table stored in host folder `hostFolder`. Nothing, with `error` left empty, when the folder
// holds no QUORIN.DRV; nothing, with the reason in `error`, when the file is damaged.
std::optional<MachineConfig> ReadStoredDrives(const std::string& hostFolder, std::string* error);

// Writes the table into host folder `hostFolder`, replacing QUORIN.DRV as a whole. False, with
// the reason in `error`, when the host refuses.
bool WriteStoredDrives(const std::string& hostFolder, const MachineConfig& machine,
                       std::string* error = nullptr);

// True when OS2_DRIVES is set: its table wins over a stored one at every start.
bool DriveTableFromEnvironment();
