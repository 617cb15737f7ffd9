// quorin-demo-install: installs the fictitious program "Sternwarte 2.1" into the demo machine,
// as a real installer would, so that the whole cycle of Quorin can be tried on it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "demo/DemoMachine.h"
#include "demo/SampleInstall.h"

namespace {

constexpr const char* kUsage =
    "usage: quorin-demo-install [--reset | --help | --version]\n"
    "\n"
    "Installs the sample program \"Sternwarte 2.1\" into Quorin's demo machine\n"
    "($XDG_DATA_HOME/quorin, ~/.local/share/quorin): a folder D:\\STERNW with a few hundred\n"
    "files, a file in C:\\OS2\\DLL, new lines in CONFIG.SYS, two applications in OS2.INI, and\n"
    "one file of the machine removed. Press \"System sichern\" in Quorin first.\n"
    "\n"
    "  --reset    remove the demo machine and make it anew, as on first use\n";

int Reset(const std::string& root) {
    std::string error;
    // The error text is read only when the reset reports failure.
    if (!ResetDemoMachine(root, InstalledHelpFile(), &error)) {
        std::fprintf(stderr, "quorin-demo-install: %s\n", error.c_str());
        return 1;
    }
    std::printf("The demo machine in %s is as new.\n", root.c_str());
    return 0;
}

int Install(const std::string& root) {
    // Checked before anything is installed. A variable that is set but empty is refused as well,
    // since getenv gives null only for one that is not set.
    if (std::getenv("OS2_DRIVES") != nullptr) {
        std::fputs(
            "quorin-demo-install: OS2_DRIVES is set; the sample program is installed only "
            "into the demo machine (unset OS2_DRIVES)\n",
            stderr);
        return 1;
    }
    const SampleInstallResult result = InstallSampleProgram(root);
    // Listed before the result is checked, so an installation that fails midway still shows the
    // changes it reports.
    for (const std::string& change : result.changes) {
        std::printf("  %s\n", change.c_str());
    }
    if (!result.installed) {
        std::fprintf(stderr, "quorin-demo-install: %s\n", result.error.c_str());
        return 1;
    }
    std::puts("Sternwarte 2.1 is installed. Now press \"Veränderungen suchen\" in Quorin.");
    return 0;
}

}  // namespace

// Ends with 0 when done, 1 when the installation or reset failed, and 2 for bad arguments. The
// root is worked out once and handed to whichever of the two runs.
int main(int argc, char** argv) {
    const std::string root = DemoMachineRoot();
    // No argument at all means install; from here on argv[1] exists.
    if (argc == 1) {
        return Install(root);
    }
    const std::string_view argument = argv[1];
    // The count is checked before the option is looked at, so "--reset now" is refused with 2 and
    // resets nothing.
    if (argc > 2) {
        std::fputs("quorin-demo-install: too many arguments (see --help)\n", stderr);
        return 2;
    }
    if (argument == "--help" || argument == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argument == "--version") {
        // The version is joined to the text by the compiler, so the macro has to be a string
        // literal.
        std::puts("quorin-demo-install " QUORIN_VERSION);
        return 0;
    }
    if (argument == "--reset") {
        return Reset(root);
    }
    std::fprintf(stderr, "quorin-demo-install: unknown argument '%s' (see --help)\n", argv[1]);
    return 2;
}
