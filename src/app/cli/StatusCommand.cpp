// quorin-cli status: which work files exist, and which step of the cycle comes next, decided as
// the window decides it when it starts: by DIRDATA.DAT and DIFFDATA.DAT alone.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "core/WorkFiles.h"

namespace {

const char* NextStep(bool saved, bool analysed) {
    if (!saved) {
        return "save (System sichern), then install the program";
    }
    if (!analysed) {
        return "find (Veränderungen suchen) after the installation; or save again to discard "
               "the saved system";
    }
    return "delete (Programm löschen) to take the installation back; or find again; or save "
           "again to keep the program";
}

int RunStatusCommand(CliSession& session, const std::vector<std::string>&) {
    const std::string& directory = session.programDirectory();
    std::printf("program directory: %s\n", directory.c_str());
    bool saved = false;
    bool analysed = false;
    for (std::string_view name :
         {kSnapshotFile, kChangesFile, kConfigBackupFile, kConfigChangesFile, kUserProfileCopy,
          kSystemProfileCopy, kProfileChangesFile}) {
        // DIFF.INI lives under its bare name, in the current directory.
        const std::string path =
            name == kProfileChangesFile ? std::string(name) : WorkFilePath(directory, name);
        const bool present = WorkFilePresent(path);
        std::printf("%-13s %s\n", std::string(name).c_str(), present ? "present" : "absent");
        saved = saved || (name == kSnapshotFile && present);
        analysed = analysed || (name == kChangesFile && present);
    }
    std::printf("next: %s\n", NextStep(saved, analysed));
    return 0;
}

const CliCommandRegistration kStatusCommand{
    {"status", "", "which work files exist and which step of the cycle comes next",
     RunStatusCommand}};

}  // namespace
