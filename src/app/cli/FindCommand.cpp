// quorin-cli find: "Veränderungen suchen" on the workflow of the window. The three result lists
// come on standard output, each under the name of its page: [Config.Sys] (lines added to
// CONFIG.SYS), [USER.INI] (applications added to the user profile), [Dateisystem] (new entries,
// then the removed ones).
#include "cli/CliSurface.h"
#include "cli/ConsolePresenter.h"
#include "cli/CycleSteps.h"
#include "cli/ProgressDisplay.h"
#include "workflows/PlainMachine.h"

namespace {

int RunFindCommand(CliSession& session, const std::vector<std::string>&) {
    const ConsolePresenter boxes;
    CliSurface surface(session);
    if (!RunFindStep(session, surface, boxes)) {
        return 1;
    }
    session.progress().Line(std::string("find done: ") +
                            (IsPlainMachine() ? "" : "CONFIG.DIF, DIFF.INI, ") + "DIFFDATA.DAT");
    return 0;
}

const CliCommandRegistration kFindCommand{
    {"find", "",
     "Veränderungen suchen: print what changed since the save in CONFIG.SYS, USER.INI, the drives",
     RunFindCommand}};

}  // namespace
