// quorin-cli config: the CONFIG.SYS comparison of the find-changes step, the live CONFIG.SYS
// against CONFIG.SAV of the program directory. Each added line is printed on standard output.
#include <string>

#include "cli/Commands.h"
#include "cli/ProgressDisplay.h"
#include "config/ConfigCompare.h"
#include "core/WorkFiles.h"

namespace {

int RunConfigCommand(CliSession& session, const std::vector<std::string>&) {
    const std::string& directory = session.programDirectory();
    if (!CompareConfigSys(BootConfigSysPath(), WorkFilePath(directory, kConfigBackupFile),
                          directory, session.window())) {
        return 1;
    }
    session.progress().Line("config done: " + std::to_string(session.linesAdded()) +
                            " added lines, " + WorkFilePath(directory, kConfigChangesFile));
    return 0;
}

const CliCommandRegistration kConfigCommand{
    {"config", "", "compare CONFIG.SYS with CONFIG.SAV, write CONFIG.DIF, print each added line",
     RunConfigCommand}};

}  // namespace
