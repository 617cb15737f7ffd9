/*
 * Formats the machine's drives as aligned text lines and prints them under a heading that names
 * the table's origin; the lines are built apart from the printing, so other output can show them
 * too.
 */
#include "cli/DriveTableText.h"

#include <algorithm>
#include <cstdio>

#include "core/WorkFiles.h"
#include "platform/dos/StoredDrives.h"

std::vector<std::string> DriveTableLines(const MachineConfig& machine) {
    std::vector<std::string> lines;
    for (const DriveMapping& drive : machine.drives) {
        std::string fileSystem = drive.fileSystem + (drive.remote ? ", remote" : "");
        // Pads the file system to 12 columns so that the folders line up: "HPFS" gains 8 blanks,
        // "LAN, remote" one. Taking the larger of the two sizes keeps resize from cutting a longer
        // name.
        fileSystem.resize(std::max<std::size_t>(fileSystem.size(), 12), ' ');
        lines.push_back("  " + std::string(1, drive.letter) + ": " + fileSystem + " " +
                        drive.hostDirectory +
                        (drive.letter == machine.bootDrive ? "  (boot drive)" : ""));
    }
    return lines;
}

void PrintDriveTable() {
    const char* origin = DriveTableFromEnvironment()                     ? "OS2_DRIVES"
                         : WorkFilePresent(std::string(kDriveTableFile)) ? "QUORIN.DRV"
                                                                         : "the demo machine";
    std::printf("drives (%s):\n", origin);
    for (const std::string& line : DriveTableLines(CurrentMachine())) {
        std::printf("%s\n", line.c_str());
    }
}
