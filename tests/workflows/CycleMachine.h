// A fixture machine lived in: a few folders and files, live profiles, the settings files with a
// lower-case program directory and drive C: selected, and an installation to take back (nested
// folders, a read-only file, a link to a file outside the drive, names holding '*' and '?', lines
// added to CONFIG.SYS, applications added to OS2.INI, an existing file removed).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "FixtureMachine.h"
#include "FixtureProfiles.h"

// Host entries below a folder: relative path -> "dir", "file:" + bytes or "link:" + target.
using HostTree = std::map<std::string, std::string>;
HostTree TreeOf(const std::string& hostFolder);

// The entries below a folder whose owner write bit is clear (read-only on the machine), relative.
std::set<std::string> ReadOnlyEntries(const std::string& hostFolder);

// What differs between two trees: "missing: PATH", "changed: PATH", "added: PATH".
std::vector<std::string> Differences(const HostTree& expected, const HostTree& actual);

// The user profile before the installation.
extern const ProfileMap kUserProfileBefore;

// Settings files in both places: program directory "c:\quorin", format version 10, drive C:.
void WriteCycleSettings(const FixtureMachine& machine);

// The machine's files before the installation, and its live profiles.
void FurnishMachine(const FixtureMachine& machine);

// The host file outside every drive that the installation links to.
std::string OutsideTarget(const FixtureMachine& machine);

// What the installation adds, as the find lists it.
struct Installation {
    std::set<std::string> newEntries;  // "neu : c:\..." lines of the file list
    std::set<std::string> configLines;
    std::set<std::string> applications;
    // The lines of newEntries in a find of version 11, which spells names as the host does.
    std::set<std::string> hostSpelledEntries;
};

// Installs; returns what a find will list.
Installation Install(const FixtureMachine& machine);

// The work files of the program directory and "DIFF.INI" in the current directory, those that
// exist.
std::set<std::string> WorkFilesPresent(const FixtureMachine& machine);
