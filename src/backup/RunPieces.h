// The pieces a backup run folder holds besides its manifest: every file at any depth (the stored
// files in their groups, the copies of CONFIG.SYS, anything else put there), except PROFILE.INI,
// whose pieces are the applications it holds, and hidden names (what a write killed midway
// leaves, such as its temporary file; no piece is ever kept under such a name). A run folder may
// go only when every piece left in it is one that a manifest line names: a manifest that lost a
// line must never cost the piece.
#pragma once

#include <string>
#include <vector>

#include "backup/Manifest.h"
#include "platform/dos/Types.h"

struct RunPiece {
    std::string path;         // the file in the run folder (or a folder that cannot be listed)
    std::string application;  // an application of the profile `path`; empty for a file
    bool operator==(const RunPiece&) const = default;
};

// The pieces in the run folder now. A folder that cannot be listed, or a PROFILE.INI that cannot
// be read, is one piece whole: what it holds is unknown.
std::vector<RunPiece> ListRunPieces(HAB hab, const std::string& runFolder);

// Whether the manifest line names the piece: its stored file, the two CONFIG.SYS copies, or its
// application in PROFILE.INI.
bool NamesPiece(const std::string& runFolder, const BackupEntry& entry, const RunPiece& piece);

// Deletes the piece from the run: a file, or the application from its profile.
void DropRunPiece(HAB hab, const RunPiece& piece);

// Removes the run folder with all it holds (also what the profile functions keep beside a
// profile).
void RemoveRunFolder(const std::string& runFolder);
