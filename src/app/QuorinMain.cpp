// The GUI program: boots the OS/2 machine from the environment, registers the resources and runs
// the main window until the user ends it.
#include <cstdio>
#include <string>

#include "platform/dos/Machine.h"
#include "resources/ProgramResources.h"
#include "resources/StringTable.h"
#include "ui/Startup.h"

int main() {
    std::string error;
    if (!BootMachineFromEnvironment(&error)) {
        std::fprintf(stderr, "quorin: %s\n", error.c_str());
        return 1;
    }
    RegisterProgramStrings();
    RegisterProgramResources();
    return RunQuorin();
}
