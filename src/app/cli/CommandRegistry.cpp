/*
 * Collects the subcommands that registration objects add before main() and hands out a sorted
 * copy.
 */
#include <algorithm>

#include "cli/Commands.h"

namespace {

// Filled while the program starts, before main() reads it.
std::vector<CliCommand>& Registry() {
    // Created on first use, so registrations work in whatever order the files' globals are
    // initialised.
    static std::vector<CliCommand> commands;
    return commands;
}

}  // namespace

CliCommandRegistration::CliCommandRegistration(const CliCommand& command) {
    Registry().push_back(command);
}

std::vector<CliCommand> RegisteredCommands() {
    std::vector<CliCommand> commands = Registry();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    return commands;
}
