/*
 * Checks the surroundings that a command runs in and words the messages about them. The settings
 * file and the program directory are tested with a yes or no result that the caller can stop on,
 * while odd spelling and missing drive folders only produce warnings. The functions keep no state:
 * they query the file system or the current machine anew on each call and report through the
 * progress display.
 */
#include "cli/ProgramHome.h"

#include "cli/ProgressDisplay.h"
#include "core/WorkFiles.h"
#include "demo/DemoMachine.h"
#include "platform/dos/FileHandle.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Machine.h"
#include "platform/dos/Paths.h"

namespace {

// A failed query and an existing plain file both give false; the attributes are read only after
// the query has succeeded.
bool IsFolder(std::string_view os2Path) {
    FILESTATUS3 info;
    return DosQueryPathInfo(os2Path, FIL_STANDARD, &info) == NO_ERROR &&
           (info.attrFile & FILE_DIRECTORY) != 0;
}

// A drive has its medium when its host folder exists (the volume open of the drive probe).
bool HasMedium(char letter) {
    FileHandle volume;
    // With the DASD flag the name "C:" opens the volume as a whole, not a file on it. The
    // fail-on-error flag has media errors returned to the caller instead of going to the system's
    // error handler, and sharing denies nothing to other users of the drive.
    return volume.Open(
        std::string(1, letter) + ":", OPEN_ACTION_OPEN_IF_EXISTS,
        OPEN_FLAGS_DASD | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY);
}

}  // namespace

std::string CurrentHostFolder() {
    std::string folder;
    // Falls back to "." so that a message still has a folder to show when the current one cannot
    // be resolved.
    return ResolvePath(".", folder) == NO_ERROR ? folder : std::string(".");
}

bool SettingsFileIsHere(ProgressDisplay& progress) {
    FILESTATUS3 info;
    // A directory that happens to bear the settings file's name does not count.
    if (DosQueryPathInfo(kSettingsFile, FIL_STANDARD, &info) == NO_ERROR &&
        (info.attrFile & FILE_DIRECTORY) == 0) {
        return true;
    }
    progress.Line("quorin-cli: no " + std::string(kSettingsFile) + " in " + CurrentHostFolder() +
                  "; run quorin-cli in a program directory, or make an empty folder one with "
                  "`quorin-cli init --map C=FOLDER ...` (drives of your own folders) or, with "
                  "OS2_DRIVES set, `quorin-cli init`; without either it runs on the demo "
                  "machine, in its program directory " +
                  DemoProgramDirectory(DemoMachineRoot()));
    return false;
}

bool ProgramDirectoryExists(std::string_view programDirectory, ProgressDisplay& progress) {
    if (IsFolder(programDirectory)) {
        return true;
    }
    progress.Line("quorin-cli: the program directory \"" + std::string(programDirectory) +
                  "\" that " + std::string(kSettingsFile) + " names (Path, programPath) in " +
                  CurrentHostFolder() + " is not a folder of the machine");
    return false;
}

void WarnAboutSpelling(std::string_view programDirectory, ProgressDisplay& progress) {
    // The size is tested first, which keeps both index reads within the text. "c:\quorin" passes
    // both tests, "C:\quorin" fails both, and "c:\Quorin" fails only the lower-case one.
    const bool driveFirst = programDirectory.size() >= 2 && programDirectory[0] >= 'a' &&
                            programDirectory[0] <= 'z' && programDirectory[1] == ':';
    // Looks for ASCII capitals only; other letters, such as umlauts, never cause the warning.
    const bool lowerCase =
        programDirectory.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
    if (!driveFirst || !lowerCase) {
        progress.Line("quorin-cli: warning: the program directory \"" +
                      std::string(programDirectory) +
                      "\" is not spelled as the walker spells paths (drive letter, colon, lower "
                      "case), so a scan lists the work files in it as new");
    }
}

void WarnAboutMissingDrives(ULONG driveMap, ProgressDisplay& progress) {
    const MachineConfig machine = CurrentMachine();
    for (const DriveMapping& drive : machine.drives) {
        const bool boot = drive.letter == machine.bootDrive;
        // Bit 0 of the map is A, so C is bit 2 and a map of 0x0C selects C and D. Drives A and B
        // do not count as selected even when their bits are set.
        const bool selected = drive.letter >= 'C' && (driveMap >> (drive.letter - 'A') & 1) != 0;
        // The probe stands last, so a volume is opened only for the boot drive or a selected one.
        if ((!boot && !selected) || HasMedium(drive.letter)) {
            continue;
        }
        const std::string letter = std::string(1, drive.letter) + ":";
        // A boot drive that is also selected gets just the boot message, which names the wider
        // consequences.
        progress.Line(boot ? "quorin-cli: warning: the boot drive " + letter + " has no folder " +
                                 drive.hostDirectory +
                                 ": there is no CONFIG.SYS, no profile and nothing to walk"
                           : "quorin-cli: warning: drive " + letter +
                                 " is selected, but its folder " + drive.hostDirectory +
                                 " does not exist: it counts as a drive without a medium and is "
                                 "not walked");
    }
}
