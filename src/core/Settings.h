// The settings file QUORIN.INI: where the program directory is, which snapshot format version to
// write, and the user's options across runs. The options are read at start-up and written back
// once after the message loop has ended; a run that ends abnormally loses its changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/pm/Types.h"

struct Options {
    ULONG Quickscan = 0;     // 1: drive walks list directories only
    ULONG Drivemap = 0;      // bit n-1 set: drive n (1 = A:) is walked by the snapshot
    ULONG Alldrives = 0;     // "Alle Festplattenlaufwerke durchsuchen"
    ULONG Askfordelete = 0;  // 1: the delete asks about each entry; 0: once about all of them
    ULONG Delete = 0;        // kept across runs; nothing else reads it
    ULONG Backup = 0;        // 1: the delete moves what it removes into a backup run
};

enum class OptionsErrorKind { Save, Load };

// Reads "programPath" of "Path" from QUORIN.INI in the current directory ("Fehler" when the key
// is missing). After an error the box has been shown and WM_QUIT posted to the owner.
std::optional<std::string> ReadProgramDirectory(HWND owner);

// Fills the record from the program directory's QUORIN.INI; after any error the box has been
// shown and the five fields of "Optionen" are at their defaults. Backup comes from "Erweitert";
// when that is missing it is 0, or 1 in a settings file that holds no "Optionen" yet (a new
// program directory).
Options& LoadOptions(HWND owner, Options& options, std::string_view programDirectory);

// Writes the five fields of "Optionen", then Backup to "Erweitert" (removed when 0); 0 after an
// error (the box has been shown).
int SaveOptions(HWND owner, const Options& options, std::string_view programDirectory);

void ReportOptionsError(HWND owner, Options& options, OptionsErrorKind which);

// Sets the five stored fields to their defaults; Backup is left as it is.
Options& ResetOptions(Options& options);

// The 16-bit "Version" of "Program", or 0 when it cannot be read.
USHORT ReadFormatVersion(HWND owner, std::string_view programDirectory);

// Writes "Version" of "Program" at once, so that the next save takes it; 0 after an error (the
// box "Fehler beim Sichern der Optionen !" has been shown).
int WriteFormatVersion(HWND owner, std::string_view programDirectory, USHORT version);
