// quorin-cli save: "System sichern" on the workflow of the window, ending when the snapshot and
// every profile copy have ended.
#include <cstdio>

#include "cli/CliSurface.h"
#include "cli/ConsolePresenter.h"
#include "cli/CycleSteps.h"
#include "cli/ProgressDisplay.h"
#include "workflows/PlainMachine.h"

namespace {

// Exit status 2 means a bad argument, found before the save step starts; 1 means the step itself
// did not succeed.
int RunSaveCommand(CliSession& session, const std::vector<std::string>& arguments) {
    CliSurface surface(session);
    for (const std::string& argument : arguments) {
        if (argument != "--force") {
            std::fprintf(stderr, "quorin-cli: save: unknown argument '%s'\n", argument.c_str());
            return 2;
        }
        // Must reach the surface before RunSaveStep, which is handed that surface and takes no
        // flag of its own.
        surface.AllowReplacingFoundChanges();
    }
    const ConsolePresenter boxes;
    if (!RunSaveStep(session, surface, boxes)) {
        return 1;
    }
    // A plain machine gets only DIRDATA.DAT named.
    session.progress().Line(std::string("save done: ") +
                            (IsPlainMachine() ? "" : "CONFIG.SAV, OS2SAVE.INI, OS2SSAVE.INI, ") +
                            "DIRDATA.DAT in " + session.programDirectory());
    return 0;
}

// The handler has internal linkage and is named nowhere else, so this object is the only way to
// it.
const CliCommandRegistration kSaveCommand{
    {"save", "[--force]",
     "System sichern: save CONFIG.SYS, both profiles and the drives' listing before an install "
     "(--force: also over the results of a find whose installation was not deleted)",
     RunSaveCommand}};

}  // namespace
