// Putting a backup run back: each piece to the place it came from, never over anything that is
// there now. What could not go back stays in the run, and the run's manifest then lists only
// that, so that a later restore (once the way is clear) puts back the rest. A line that names
// what no delete keeps (a path that is not absolute on a drive of this machine, a config file
// other than the live CONFIG.SYS) comes from a damaged manifest: it is not acted on and stays. A
// piece in the run that no line names stays too. A run that went back whole is removed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backup/Manifest.h"
#include "backup/RunPieces.h"
#include "platform/dos/Types.h"

// The runs in the program directory's BACKUP folder, oldest first.
std::vector<std::string> ListBackupRuns(const std::string& programDirectory);

// What a run holds; nothing when its manifest cannot be read.
std::optional<std::vector<BackupEntry>> ReadBackupRun(const std::string& programDirectory,
                                                      const std::string& run);

struct RestoreOutcome {
    BackupEntry entry;
    bool restored = false;
    std::string reason;  // why not, when not
};

struct RestoreReport {
    bool manifestRead = false;
    std::vector<RestoreOutcome> outcomes;  // in the order they were put back
    std::vector<RunPiece> unnamed;         // pieces of the run that no line names: they stay
    bool AllRestored() const;
};

// Puts the run back: CONFIG.SYS (only while it holds what the delete wrote), the applications
// into the user profile (only those it does not hold now), then folders and files (only where
// nothing is now). Folders get their read-only attribute after what they hold is back. The run
// goes when nothing is left in it; a run that holds nothing at all goes at once.
RestoreReport RestoreBackupRun(HAB hab, const std::string& programDirectory,
                               const std::string& run);
