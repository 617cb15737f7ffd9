// Where quorin-cli runs: the program directory whose QUORIN.INI it reads, and the drives that its
// steps rely on. The program itself takes QUORIN.INI on trust; quorin-cli is started from any
// folder, so it checks first and says what is wrong instead of creating files in a stray folder.
#pragma once

#include <string>
#include <string_view>

#include "core/Settings.h"

class ProgressDisplay;

// The host's current directory, for messages.
std::string CurrentHostFolder();

// True when QUORIN.INI lies in the current directory; otherwise says so, where the demo
// machine's program directory is, and that `quorin-cli init` makes one.
bool SettingsFileIsHere(ProgressDisplay& progress);

// True when the program directory that QUORIN.INI names is a folder; otherwise says so.
bool ProgramDirectoryExists(std::string_view programDirectory, ProgressDisplay& progress);

// Warns when the program directory is not spelled as the walker spells paths (drive letter,
// colon, lower case): a scan would then list the work files as new.
void WarnAboutSpelling(std::string_view programDirectory, ProgressDisplay& progress);

// Names the host folder of every drive that the drive map selects, and of the boot drive, when
// that folder does not exist: such a drive has no medium and is not walked.
void WarnAboutMissingDrives(ULONG driveMap, ProgressDisplay& progress);
