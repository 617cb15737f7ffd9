// The drive table as quorin-cli shows it (init --map, status): one line per drive.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/Machine.h"

// "  C: HPFS         /home/anna  (boot drive)" for each drive ("LAN, remote" for a network drive).
std::vector<std::string> DriveTableLines(const MachineConfig& machine);

// Prints on standard output where the table in force comes from (OS2_DRIVES, which wins; the
// QUORIN.DRV of the current directory; else the demo machine), then its lines.
void PrintDriveTable();
