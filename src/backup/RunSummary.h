// What a backup run holds at a glance (for the list of runs in the window and in quorin-cli), the
// room the kept runs take, and discarding a run that is no longer wanted. A run lies in its
// folder in the program directory's BACKUP folder and, for what went by rename on another file
// system, in the folder of the same name in .quorin-backup at the top of that drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BackupRunSummary {
    std::string run;            // its folder's name, as ListBackupRuns gives it
    bool manifestRead = false;  // false: the counts are 0, the size is still measured
    std::size_t files = 0;
    std::size_t folders = 0;
    std::size_t applications = 0;
    bool configSys = false;
    std::uint64_t bytes = 0;  // what its files take, on every drive

    // Every line of the manifest: files, folders, applications and CONFIG.SYS.
    std::size_t Entries() const;
};

BackupRunSummary SummarizeBackupRun(const std::string& programDirectory, const std::string& run);

// Every run, oldest first.
std::vector<BackupRunSummary> SummarizeBackupRuns(const std::string& programDirectory);

// The bytes that every kept run takes together.
std::uint64_t KeptBackupBytes(const std::string& programDirectory);

// Whether `run` names a run of the BACKUP folder as ListBackupRuns names it: never a path
// elsewhere, however it is spelled.
bool IsBackupRun(const std::string& programDirectory, const std::string& run);

// Removes the run with everything it holds, on every drive. False when anything of it is left.
bool DiscardBackupRun(const std::string& programDirectory, const std::string& run);
