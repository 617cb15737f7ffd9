// The manifest of a backup run: what the delete moved into the run's folder and where each piece
// came from. One text file, "MANIFEST" in the run's folder, rewritten whole (never appended) each
// time an entry is added or restored, so that it is always complete or absent.
//
//   Quorin-Backup 1
//   file 00001 01 c:\newapp\readme.txt     a file, stored as "00001", attributes 0x01
//   folder 10 c:\newapp                    a folder that was removed (it was empty then)
//   config C:\CONFIG.SYS                   CONFIG.SYS as it was, stored as "CONFIG.SYS"
//   application NewApp                     an application of the user profile, in "PROFILE.INI"
//
// Lines end with LF; fields are separated by one blank, and the name is the last field, so it may
// hold blanks. In the name, every control byte (below 0x20, and 0x7F) and '%' are written as '%'
// and two upper-case hex digits; all other bytes stand as they are. Entries are in the order
// they were removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Types.h"

enum class BackupKind { File, Folder, ConfigSys, Application };

struct BackupEntry {
    BackupKind kind = BackupKind::File;
    std::string store;     // File: the name of the stored copy in the run's folder (digits only)
    ULONG attributes = 0;  // File and Folder: FILE_* attributes it had
    std::string name;      // the path it came from, or the application's name
    bool operator==(const BackupEntry&) const = default;
};

inline constexpr std::string_view kManifestFile = "MANIFEST";

std::string FormatManifest(const std::vector<BackupEntry>& entries);
// Nothing when the text is not a whole manifest: another first line, an unknown kind, a field
// out of form, a bad escape or a last line without its LF.
std::optional<std::vector<BackupEntry>> ParseManifest(std::string_view text);

// The manifest file of the run folder `runFolder`. Writing replaces it whole or not at all.
bool WriteManifest(std::string_view runFolder, const std::vector<BackupEntry>& entries);
std::optional<std::vector<BackupEntry>> ReadManifest(std::string_view runFolder);
