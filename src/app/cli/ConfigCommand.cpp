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
    const std::string changesPath = WorkFilePath(directory, kConfigChangesFile);
    const ConfigComparison comparison =
        CompareConfigSysStoring(BootConfigSysPath(), WorkFilePath(directory, kConfigBackupFile),
                                directory, session.window());
    if (!comparison.result) {
        return 1;
    }
    // The window does not report it; here a result that was not stored is no success.
    if (!comparison.stored) {
        session.progress().Line("quorin-cli: " + changesPath + " cannot be written");
        return 1;
    }
    session.progress().Line("config done: " + std::to_string(session.linesAdded()) +
                            " added lines, " + changesPath);
    return 0;
}

const CliCommandRegistration kConfigCommand{
    {"config", "", "compare CONFIG.SYS with CONFIG.SAV, write CONFIG.DIF, print each added line",
     RunConfigCommand}};

}  // namespace
