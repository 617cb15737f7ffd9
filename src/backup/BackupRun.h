// What "Programm löschen" does with Backup on: everything it would delete is moved into a run
// folder BACKUP\<date>-<time> of the program directory instead, with a manifest of where each
// piece came from, so that `quorin-cli restore` can put it back. The run folder is made at the
// first piece kept; a delete that keeps nothing leaves none.
#pragma once

#include <string>
#include <unordered_map>

#include "backup/Manifest.h"
#include "platform/dos/Types.h"

inline constexpr std::string_view kBackupFolder = "BACKUP";
// Names of the run folder's fixed files besides the manifest.
inline constexpr std::string_view kKeptConfigSys = "CONFIG.SYS";       // as it was
inline constexpr std::string_view kReplacingConfigSys = "CONFIG.SAV";  // what the delete put there
inline constexpr std::string_view kKeptProfile = "PROFILE.INI";
// Where runs made before the "times" lines held the traits of folders; read, no longer made.
inline constexpr std::string_view kHeldFolders = "HELD";

// Where the file recorded as `store` lies: in a subfolder of at most a hundred ("00042" in
// "000"), because every new name in a folder costs a read of the whole folder (names are matched
// without regard to case), which in one folder of all the files would grow with the square of
// their number. The subfolder is in the run folder, or for "X:00042" in the run's folder of the
// same name in kDriveBackupFolder at the top of drive X:.
std::string StoredFilePath(std::string_view runFolder, std::string_view store);

// Removes the folders that hold the file recorded as `store` outside the run folder (on another
// drive), each only when it is empty.
void DropEmptyStoreFolders(std::string_view runFolder, std::string_view store);

class BackupRun {
  public:
    BackupRun(HAB hab, std::string_view programDirectory);

    // Each moves one piece into the run and records it; false when that could not be done, and
    // then the piece is where it was. A file goes by rename into the run folder, or, when that
    // lies on another file system, into the run's folder at the top of the file's own drive; it
    // is copied into the run folder only when neither is on its file system.
    bool KeepFile(const std::string& path);
    // The same with the file's attributes as the caller found them.
    bool KeepFile(const std::string& path, ULONG attributes);
    // Moves the folder with everything it holds into the run, by one rename (into the run folder
    // or the run's folder at the top of its drive); false, with the folder in place, where no
    // rename can take it.
    bool KeepTree(const std::string& path, ULONG attributes);
    // Moves an empty folder into the run; recorded, so that a restore makes it again as it was.
    bool KeepFolder(const std::string& path);
    // Copies the application into the run's profile, then deletes it from the user profile.
    bool KeepApplication(const std::string& application);
    // Keeps the live CONFIG.SYS, then replaces it by `saved`.
    bool ReplaceConfigSys(const std::string& saved, const std::string& live);

    // The run's folder, empty until the first piece was kept.
    const std::string& folder() const { return folder_; }

  private:
    bool MakeFolder();
    std::string NextStore();
    // Holds the folder's traits (its times above all) in a store of the run, recorded as a
    // "times" line, while it still holds all it held.
    void HoldFolderTraits(const std::string& folder);
    // The same for the folder that holds `path` ("X:\" for an entry at the top of a drive).
    void HoldParentTraits(std::string_view path);
    // Records the entry as `line` and moves it from its place (line.name) to its store by `move`;
    // the error that left it in place, with the line taken back.
    APIRET Store(const BackupEntry& line, APIRET (*move)(std::string_view, std::string_view));
    // Store by rename: into the run folder, or, from another file system, into the run's folder
    // at the top of the entry's drive (line.store then names it). ERROR_NOT_SAME_DEVICE, with
    // line.store as it was, when neither rename can take the entry.
    APIRET StoreByRename(BackupEntry& line);
    std::string InRun(std::string_view name) const;

    HAB hab_;
    std::string programDirectory_;
    std::string folder_;
    ManifestAppender manifest_;
    unsigned stored_ = 0;
    std::unordered_map<std::string, std::string> held_;  // folder, the holder of its traits
};
