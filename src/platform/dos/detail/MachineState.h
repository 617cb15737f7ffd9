// The booted machine as the Dos* calls see it: the drive table and the OS/2 environment. A boot
// replaces the whole state at once; readers hold a snapshot, so a concurrent boot never tears it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/Machine.h"

namespace dos {

struct BootedMachine {
    MachineConfig config;
    std::vector<std::pair<std::string, std::string>> environment;  // name, value; in file order
};

std::shared_ptr<const BootedMachine> CurrentBootedMachine();

// The drive with this letter (either case), or none.
const DriveMapping* FindDrive(const MachineConfig& config, char letter);

// The SET NAME=VALUE statements of a CONFIG.SYS text, in order; a later SET of the same name
// (ignoring case) replaces the earlier value in its place.
std::vector<std::pair<std::string, std::string>> ParseSetLines(std::string_view configSys);

}  // namespace dos
