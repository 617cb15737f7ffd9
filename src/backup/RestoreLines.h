// The lines that say what a restore did, the same in quorin-cli and in the window: "restored
// file: NAME", "refused folder: NAME: REASON", "unnamed piece: PATH: no manifest line names it".
// Names are escaped for printing.
#pragma once

#include <string>
#include <vector>

#include "backup/BackupRestore.h"

std::string OutcomeLine(const RestoreOutcome& outcome);
std::string UnnamedPieceLine(const RunPiece& piece);

// What stays in the run: a line for each refused entry, then each unnamed piece.
std::vector<std::string> RefusalLines(const RestoreReport& report);
