// The manifest of a backup run: what the delete moved into the run's folder and where each piece
// came from. One text file, "MANIFEST" in the run's folder. The delete appends one line per piece
// before it acts on the piece (rewriting it whole each time would cost the square of the pieces),
// so a line cut short by a kill names a piece that was never touched and is dropped when read. A
// restore rewrites it whole with what is left.
//
//   Quorin-Backup 1
//   file 00001 01 c:\newapp\readme.txt     a file, stored as "00001", attributes 0x01
//   file D:00002 00 d:\data\a.dat          a file stored in the run's folder on drive D:
//   folder 00003 10 c:\newapp              a folder kept as "00003" (it was empty then)
//   folder 10 c:\newapp                    a folder that was removed, not kept
//   tree 00004 10 c:\newapp\lib            a folder kept whole, with all it held
//   times 00005 00 c:\usr                   a folder's traits (its times) before the delete
//                                           took entries from it, held by the folder "00005"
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

#include "platform/dos/FileHandle.h"
#include "platform/dos/Types.h"

enum class BackupKind { File, Folder, Tree, Times, ConfigSys, Application };

// The kinds that are entries of a drive, with a store and attributes.
inline bool IsEntryKind(BackupKind kind) {
    return kind == BackupKind::File || kind == BackupKind::Folder || kind == BackupKind::Tree ||
           kind == BackupKind::Times;
}

struct BackupEntry {
    BackupKind kind = BackupKind::File;
    // File, Tree, and Folder kept with its traits: the name of the stored piece in the run's folder
    // (digits), or "X:" and digits for the run's folder at the top of drive X:, where it went by
    // rename from a file system of its own.
    std::string store;
    ULONG attributes = 0;  // File, Folder and Tree: FILE_* attributes it had
    std::string name;      // the path it came from, or the application's name
    bool operator==(const BackupEntry&) const = default;
};

inline constexpr std::string_view kManifestFile = "MANIFEST";

std::string FormatManifest(const std::vector<BackupEntry>& entries);
// Nothing when the text is not a manifest: another first line, an unknown kind, a field out of
// form or a bad escape. A last line without its LF was cut short while it was appended: it is
// left out.
std::optional<std::vector<BackupEntry>> ParseManifest(std::string_view text);

// The manifest file of the run folder `runFolder`. Writing replaces it whole or not at all. A
// manifest that is missing or empty holds no lines: the delete made the run's folder and then
// could not write the first line, so it kept nothing.
bool WriteManifest(std::string_view runFolder, const std::vector<BackupEntry>& entries);
std::optional<std::vector<BackupEntry>> ReadManifest(std::string_view runFolder);

// The manifest of a run being made, held open and appended to line by line.
class ManifestAppender {
  public:
    // Makes the manifest of a new run folder with its first line.
    bool Create(std::string_view runFolder);
    // Appends the entry's line; false, with the manifest as it was, when it cannot be stored.
    bool Append(const BackupEntry& entry);
    // Cuts off the line the last Append added (its piece could not be kept after all).
    void DropLast();

  private:
    bool Write(std::string_view text);
    // Cuts the file back to size_ and writes on from there.
    void CutBack();

    FileHandle file_;
    LONGLONG size_ = 0;
    LONGLONG beforeLast_ = 0;
};
