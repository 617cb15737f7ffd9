// quorin-cli init [--map C=FOLDER[,FILESYSTEM] ...] [--boot C] [--drives C,D,...] [--nested]:
// makes the current folder, an empty folder of a drive, a program directory: QUORIN.INI with the
// program directory spelled as the walker spells paths, format version 11 and the options with
// the chosen drives (C:, or with --map every mapped drive) and Backup on, the help file
// Quorin.HLP, and with --map the drive table QUORIN.DRV, which later runs in this folder boot on.
#include <algorithm>
#include <string>

#include "cli/Commands.h"
#include "cli/DriveTableText.h"
#include "cli/InitArguments.h"
#include "cli/ProgramHome.h"
#include "cli/ProgressDisplay.h"
#include "core/WorkFiles.h"
#include "demo/DemoMachine.h"
#include "demo/HostFiles.h"
#include "platform/dos/FileHandle.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Machine.h"
#include "platform/dos/Paths.h"
#include "platform/dos/SearchHandle.h"
#include "platform/dos/StoredDrives.h"
#include "platform/prf/ProfileHandle.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr std::string_view kHelpFile = "Quorin.HLP";
// Snapshots with sizes, times and names as the host spells them ("Veränderte Dateien erkennen").
constexpr USHORT kFormatVersion = 11;

bool SelectDrive(std::string_view letterText, ULONG& driveMap, std::string& error) {
    if (!letterText.empty() && letterText.back() == ':') {
        letterText.remove_suffix(1);
    }
    const char letter = letterText.size() == 1 ? static_cast<char>(letterText[0] & ~0x20) : '\0';
    if (letter < 'C' || letter > 'Z') {
        error = "\"" + std::string(letterText) + "\" is not a drive from C to Z";
        return false;
    }
    ULONG logical = 0;
    DosQueryCurrentDisk(nullptr, &logical);
    if ((logical >> (letter - 'A') & 1) == 0) {
        error = std::string("drive ") + letter +
                ": is not in the drive table (OS2_DRIVES, --map or QUORIN.DRV)";
        return false;
    }
    driveMap |= ULONG{1} << (letter - 'A');
    return true;
}

// The drive map of a "--drives C,D" list.
bool ParseDrives(const std::string& list, ULONG& driveMap, std::string& error) {
    driveMap = 0;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        if (!SelectDrive(std::string_view(list).substr(start, end - start), driveMap, error)) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Every drive of the table from C: on: what a table given with --map selects by default.
ULONG MappedDrives() {
    ULONG driveMap = 0;
    for (const DriveMapping& drive : CurrentMachine().drives) {
        driveMap |= drive.letter >= 'C' ? ULONG{1} << (drive.letter - 'A') : 0;
    }
    return driveMap;
}

// The current folder as the walker spells it ("c:\quorin"); false, with the reason, when it is
// not a folder of a drive.
bool CurrentProgramPath(std::string& programPath, std::string& error) {
    ULONG drive = 0;
    std::string below;
    if (DosQueryCurrentDisk(&drive, nullptr) != NO_ERROR ||
        DosQueryCurrentDir(drive, below) != NO_ERROR) {
        error = "the current folder lies on no drive of the machine (OS2_DRIVES)";
        return false;
    }
    if (below.empty()) {
        error = "the current folder is the root of a drive, not a folder of it";
        return false;
    }
    programPath = std::string(1, static_cast<char>('a' + drive - 1)) + ":\\" + below;
    for (char& c : programPath) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
}

// True when the current folder holds no entry (a name beginning with "." counts like any other).
bool CurrentFolderIsEmpty() {
    SearchHandle search;
    FILEFINDBUF3 found;
    bool empty = true;
    APIRET result = search.First("*", FILE_DIRECTORY | FILE_SYSTEM, found);
    while (result == NO_ERROR && empty) {
        empty = found.achName == "." || found.achName == "..";
        result = search.Next(found);
    }
    return empty;
}

bool WriteHelpFile(const std::string& bytes) {
    FileHandle file;
    if (!file.Open(kHelpFile, OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                   OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_WRITEONLY)) {
        return false;
    }
    ULONG written = 0;
    const bool complete = DosWrite(file.get(), bytes.data(), static_cast<ULONG>(bytes.size()),
                                   &written) == NO_ERROR &&
                          written == bytes.size();
    return file.Close() == NO_ERROR && complete;
}

// "Path" and "Program" of the settings file; the options follow through SaveOptions.
bool WriteProgramKeys(HAB hab, const std::string& programPath) {
    ProfileHandle profile(hab, std::string(kSettingsFile));
    const HINI settings = profile.get();
    if (settings == 0) {
        return false;
    }
    const unsigned char versionBytes[2] = {kFormatVersion & 0xFF, kFormatVersion >> 8};
    const bool written =
        PrfWriteProfileData(settings, "Path", "programPath", programPath.c_str(),
                            static_cast<ULONG>(programPath.size() + 1)) &&
        PrfWriteProfileData(settings, "Program", "Version", versionBytes, sizeof versionBytes);
    return profile.Close() && written;
}

std::string DriveList(ULONG driveMap) {
    std::string list;
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if ((driveMap >> (letter - 'A') & 1) != 0) {
            list += (list.empty() ? "" : " ") + std::string(1, letter) + ":";
        }
    }
    return list;
}

int RunInitCommand(CliSession& session, const std::vector<std::string>& arguments) {
    ProgressDisplay& progress = session.progress();
    std::string error;
    Options options;
    ResetOptions(options);
    options.Backup = 1;  // a new program directory keeps what a delete removes
    InitArguments parsed;
    ParseInitArguments(arguments, parsed, error);  // BootInitMachine has checked them
    if (!parsed.maps.empty()) {
        options.Drivemap = MappedDrives();
    }
    if (parsed.drives && !ParseDrives(*parsed.drives, options.Drivemap, error)) {
        progress.Line("quorin-cli: " + error + " (see quorin-cli --help)");
        return kUsageError;
    }
    std::string programPath;
    if (!CurrentProgramPath(programPath, error)) {
        progress.Line("quorin-cli: " + CurrentHostFolder() + ": " + error +
                      "; run init in an empty folder of a drive");
        return kFailed;
    }
    if (!CurrentFolderIsEmpty()) {
        progress.Line("quorin-cli: " + CurrentHostFolder() +
                      " is not empty; run init in an empty folder of a drive");
        return kFailed;
    }
    // The help file of the programs, as the demo machine gets it; empty when it cannot be read.
    const std::string helpSource = InstalledHelpFile();
    const std::string help = ReadHostFile(helpSource);
    if (help.empty()) {
        progress.Line("quorin-cli: the help file " + helpSource + " cannot be read");
        return kFailed;
    }
    if (!WriteHelpFile(help) || !WriteProgramKeys(session.hab(), programPath) ||
        !SaveOptions(session.window(), options, programPath) ||
        (!parsed.maps.empty() && !WriteStoredDrives(".", CurrentMachine(), &error))) {
        // Leave the folder empty again, so that init can simply be run once more.
        DosDelete(kSettingsFile);
        DosDelete(kHelpFile);
        DosDelete(kDriveTableFile);
        progress.Line("quorin-cli: " + CurrentHostFolder() +
                      " could not be made a program directory");
        return kFailed;
    }
    WarnAboutMissingDrives(options.Drivemap, progress);
    if (!parsed.maps.empty()) {
        progress.Line("drive table stored in " + std::string(kDriveTableFile) + ":");
        for (const std::string& line : DriveTableLines(CurrentMachine())) {
            progress.Line(line);
        }
        if (DriveTableFromEnvironment()) {
            progress.Line(
                "quorin-cli: warning: OS2_DRIVES is set, and wins over the stored table "
                "as long as it is");
        }
    }
    progress.Line("init done: " + programPath + " is a program directory; drives " +
                  DriveList(options.Drivemap) + ", snapshot format version " +
                  std::to_string(kFormatVersion));
    return 0;
}

const CliCommandRegistration kInitCommand{
    {"init", "[--map C=FOLDER[,FILESYSTEM] ...] [--boot C] [--drives C,D,...] [--nested]",
     "make this empty folder of a drive a program directory; --map stores the drive table with "
     "it (QUORIN.DRV), so that no OS2_DRIVES is needed there",
     RunInitCommand, false, BootInitMachine}};

}  // namespace
