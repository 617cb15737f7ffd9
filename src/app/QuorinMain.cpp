// The GUI program: boots the OS/2 machine (the drive table of OS2_DRIVES, the one stored in the
// current directory, or the demo machine), registers the resources and runs the main window until
// the user ends it.
#include <cstdio>
#include <cstring>
#include <string>

#include "demo/DemoMachine.h"
#include "resources/ProgramResources.h"
#include "resources/StringTable.h"
#include "ui/Startup.h"

namespace {

constexpr const char* kUsage =
    "usage: quorin [--help | --version]\n"
    "\n"
    "Quorin watches what an installation does to an OS/2 machine and takes it back.\n"
    "With OS2_DRIVES set (\"C:=/folder;D:=/other,FAT\"), Quorin runs on that drive table, in\n"
    "the current directory, which holds QUORIN.INI. Without it, Quorin runs on the drive table\n"
    "that `quorin-cli init --map` stored in the current directory (QUORIN.DRV), or else on the\n"
    "demo machine in $XDG_DATA_HOME/quorin (~/.local/share/quorin), made on first use.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[1], "--version") == 0) {
            std::puts("quorin " QUORIN_VERSION);
            return 0;
        }
        std::fprintf(stderr, "quorin: unknown argument '%s' (see quorin --help)\n", argv[1]);
        return 2;
    }
    std::string error;
    if (!BootProgramMachine(&error)) {
        std::fprintf(stderr, "quorin: %s\n", error.c_str());
        return 1;
    }
    RegisterProgramStrings();
    RegisterProgramResources();
    return RunQuorin();
}
