/*
 * Puts the results of a restore into words. OutcomeLine and UnnamedPieceLine each make one line,
 * passing names and paths through EscapeControls. RefusalLines builds its list from those two, so
 * a refused entry reads the same there as when its line is made alone.
 */
#include "backup/RestoreLines.h"

#include "core/EscapedText.h"

namespace {

const char* KindWord(BackupKind kind) {
    switch (kind) {
        case BackupKind::File:
            return "file";
        case BackupKind::Folder:
            return "folder";
        case BackupKind::Tree:
            return "tree";
        case BackupKind::Times:
            return "times";
        case BackupKind::ConfigSys:
            return "config";
        case BackupKind::Application:
            return "application";
    }
    // Reached by a kind without a case above: the word is then empty and the line reads "restored
    // : NAME".
    return "";
}

}  // namespace

std::string OutcomeLine(const RestoreOutcome& outcome) {
    const std::string line =
        std::string(KindWord(outcome.entry.kind)) + ": " + EscapeControls(outcome.entry.name);
    return outcome.restored ? "restored " + line : "refused " + line + ": " + outcome.reason;
}

std::string UnnamedPieceLine(const RunPiece& piece) {
    if (piece.application.empty()) {
        return "unnamed piece: " + EscapeControls(piece.path) + ": no manifest line names it";
    }
    return "unnamed application: " + EscapeControls(piece.application) + " in " +
           EscapeControls(piece.path) + ": no manifest line names it";
}

std::vector<std::string> RefusalLines(const RestoreReport& report) {
    std::vector<std::string> lines;
    // Restored entries are skipped and the rest keep the report's order; a restore that left
    // nothing behind gives an empty list.
    for (const RestoreOutcome& outcome : report.outcomes) {
        if (!outcome.restored) {
            lines.push_back(OutcomeLine(outcome));
        }
    }
    for (const RunPiece& piece : report.unnamed) {
        lines.push_back(UnnamedPieceLine(piece));
    }
    return lines;
}
