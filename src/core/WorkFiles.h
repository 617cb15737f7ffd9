// Names and places of the work files. A work file is the program directory, a backslash from the
// code (never from the stored directory) and its name. Host lookups ignore letter case, so the
// upper- and lower-case spellings in use name one file.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/CaseMap.h"

inline constexpr std::string_view kSnapshotFile = "DIRDATA.DAT";
inline constexpr std::string_view kChangesFile = "DIFFDATA.DAT";
inline constexpr std::string_view kConfigBackupFile = "CONFIG.SAV";
inline constexpr std::string_view kConfigChangesFile = "CONFIG.DIF";
inline constexpr std::string_view kUserProfileCopy = "OS2SAVE.INI";
inline constexpr std::string_view kSystemProfileCopy = "OS2SSAVE.INI";
inline constexpr std::string_view kProfileChangesFile = "DIFF.INI";  // used by its bare name
inline constexpr std::string_view kSettingsFile = "QUORIN.INI";

// The two record files in lower case: the change scan creates DIFFDATA.DAT under this name, the
// file page opens it so, and the start-up check looks for both so. A path shown in a message
// keeps the spelling it was opened with.
inline constexpr std::string_view kSnapshotFileLowerCase = "dirdata.dat";
inline constexpr std::string_view kChangesFileLowerCase = "diffdata.dat";

// The folder at the top of a drive where a backup run keeps, by rename, what lies on that drive's
// file system when the program directory is on another. Like the program directory, no scan
// lists it or what it holds.
inline constexpr std::string_view kDriveBackupFolder = ".quorin-backup";
// Whether `path` ("X:\...") is that folder of its drive or lies below it, in any letter case.
bool InDriveBackupFolder(std::string_view path);

// Whether `path` is `folder` itself or lies below it (the folder followed by '\'), never a sibling
// whose name merely begins with it (c:\quorin2 beside c:\quorin); ignoring ASCII letter case when
// `ignoreCase`. Inline: the scan asks it of every entry.
inline bool IsPathOrBelow(std::string_view path, std::string_view folder, bool ignoreCase) {
    if (path.size() < folder.size() ||
        (path.size() > folder.size() && path[folder.size()] != '\\')) {
        return false;
    }
    const std::string_view head = path.substr(0, folder.size());
    return ignoreCase ? DosNamesEqual(head, folder) : head == folder;
}

// The program directory, a backslash and the name.
std::string WorkFilePath(std::string_view programDirectory, std::string_view name);

// Whether the work file at `path` opens for reading (nothing is read); any error (missing, a
// folder, locked) counts as absent. This is how the start of the program tells how far the cycle
// got.
bool WorkFilePresent(std::string_view path);

// How far the cycle got, told by the two record files alone: DIRDATA.DAT is written by a save,
// DIFFDATA.DAT by a find, and a completed delete removes both.
enum class CycleStage { None, Saved, Analysed };
CycleStage ReadCycleStage(std::string_view programDirectory);

// The live CONFIG.SYS: the boot drive's letter in upper case and ":\CONFIG.SYS".
std::string BootConfigSysPath();
