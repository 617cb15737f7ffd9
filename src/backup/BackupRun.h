// What "Programm löschen" does with Backup on: everything it would delete is moved into a run
// folder BACKUP\<date>-<time> of the program directory instead, with a manifest of where each
// piece came from, so that `quorin-cli restore` can put it back. The run folder is made at the
// first piece kept; a delete that keeps nothing leaves none.
#pragma once

#include <string>

#include "backup/Manifest.h"
#include "platform/dos/Types.h"

inline constexpr std::string_view kBackupFolder = "BACKUP";
// Names of the run folder's fixed files besides the manifest.
inline constexpr std::string_view kKeptConfigSys = "CONFIG.SYS";       // as it was
inline constexpr std::string_view kReplacingConfigSys = "CONFIG.SAV";  // what the delete put there
inline constexpr std::string_view kKeptProfile = "PROFILE.INI";

// Where the file recorded as `store` lies in the run folder: in a subfolder of at most a hundred
// ("00042" in "000"), because every new name in a folder costs a read of the whole folder (names
// are matched without regard to case), which in one folder of all the files would grow with the
// square of their number.
std::string StoredFilePath(std::string_view runFolder, std::string_view store);

class BackupRun {
  public:
    BackupRun(HAB hab, std::string programDirectory);

    // Each moves one piece into the run and records it; false when that could not be done, and
    // then the piece is where it was.
    bool KeepFile(const std::string& path);
    // Removes an empty folder; recorded, so that a restore makes it again.
    bool KeepFolder(const std::string& path);
    // Copies the application into the run's profile, then deletes it from the user profile.
    bool KeepApplication(const std::string& application);
    // Keeps the live CONFIG.SYS, then replaces it by `saved`.
    bool ReplaceConfigSys(const std::string& saved, const std::string& live);

    // The run's folder, empty until the first piece was kept.
    const std::string& folder() const { return folder_; }

  private:
    bool MakeFolder();
    std::string InRun(std::string_view name) const;

    HAB hab_;
    std::string programDirectory_;
    std::string folder_;
    ManifestAppender manifest_;
    unsigned stored_ = 0;
};
