// quorin-cli status: which work files exist, and which step of the cycle comes next, decided as
// the window decides it when it starts: by DIRDATA.DAT and DIFFDATA.DAT alone; and how much the
// kept backup runs hold; and the drive table.
#include <cstdint>
#include <cstdio>
#include <string>

#include "backup/RunSummary.h"
#include "cli/Commands.h"
#include "cli/DriveTableText.h"
#include "core/WorkFiles.h"

namespace {

const char* NextStep(CycleStage stage) {
    switch (stage) {
        case CycleStage::None:
            return "save (System sichern), then install the program";
        case CycleStage::Saved:
            return "find (Veränderungen suchen) after the installation; or save again to discard "
                   "the saved system";
        case CycleStage::Analysed:
            break;
    }
    return "delete (Programm löschen) to take the installation back; or find again; or "
           "save --force to keep the program";
}

int RunStatusCommand(CliSession& session, const std::vector<std::string>&) {
    const std::string& directory = session.programDirectory();
    std::printf("program directory: %s\n", directory.c_str());
    for (std::string_view name :
         {kSnapshotFile, kChangesFile, kConfigBackupFile, kConfigChangesFile, kUserProfileCopy,
          kSystemProfileCopy, kProfileChangesFile}) {
        // DIFF.INI lives under its bare name, in the current directory.
        const std::string path =
            name == kProfileChangesFile ? std::string(name) : WorkFilePath(directory, name);
        std::printf("%-13s %s\n", std::string(name).c_str(),
                    WorkFilePresent(path) ? "present" : "absent");
    }
    const std::vector<BackupRunSummary> runs = SummarizeBackupRuns(directory);
    std::uint64_t bytes = 0;
    std::size_t entries = 0;
    for (const BackupRunSummary& run : runs) {
        bytes += run.bytes;
        entries += run.Entries();
    }
    std::printf("backup runs: %zu, holding %zu entries in %s bytes\n", runs.size(), entries,
                std::to_string(bytes).c_str());
    std::printf("next: %s\n", NextStep(ReadCycleStage(directory)));
    PrintDriveTable();
    return 0;
}

const CliCommandRegistration kStatusCommand{
    {"status", "", "which work files exist, which step of the cycle comes next, and the drives",
     RunStatusCommand}};

}  // namespace
