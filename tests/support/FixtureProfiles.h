// Profiles on a fixture machine: the live user and system profiles that CONFIG.SYS names, the
// settings file QUORIN.INI in both places the program reads it, and profiles read back for
// assertions. Files are replaced as another program would (a new file renamed over the old), so
// the profile store of the test process notices every change.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FixtureMachine.h"

// Application -> key -> value bytes.
using ProfileMap = std::map<std::string, std::map<std::string, std::string>>;

// Value bytes as the program stores them: a string with its zero, little-endian numbers.
std::string Sz(std::string_view text);
std::string U16Le(std::uint16_t value);
std::string U32Le(std::uint32_t value);

constexpr std::string_view kUserProfile = "C:\\OS2\\OS2.INI";
constexpr std::string_view kSystemProfile = "C:\\OS2\\OS2SYS.INI";

// Writes a profile file at an OS/2 path of the machine (mapped as FixtureMachine::HostPath does),
// applications and keys in name order.
void WriteProfile(const FixtureMachine& machine, std::string_view os2Path,
                  const ProfileMap& contents);

// Reads a profile file back; fails the current test (and gives nothing) when it is not a valid
// profile.
ProfileMap ReadProfile(const FixtureMachine& machine, std::string_view os2Path);

// The applications of a profile file in the order the file lists them.
std::vector<std::string> ReadProfileApplications(const FixtureMachine& machine,
                                                 std::string_view os2Path);

// Creates the live profiles C:\OS2\OS2.INI and C:\OS2\OS2SYS.INI with these contents.
void WriteLiveProfiles(const FixtureMachine& machine, const ProfileMap& user = {},
                       const ProfileMap& system = {});

// The settings file as an installation leaves it: "Path"/"programPath" = "C:\QUORIN" with its
// zero and "Program"/"Version" = `version` (2 bytes, little-endian), both as the bare QUORIN.INI
// in the current directory and as C:\QUORIN\QUORIN.INI.
void WriteSettingsFiles(const FixtureMachine& machine, std::uint16_t version = 10);
