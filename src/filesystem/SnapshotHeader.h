// The 12-byte header of DIRDATA.DAT, little-endian: version (16 bits), reserved (16 bits, 0),
// drive map (32 bits), quick mode (32 bits, 0 or 1). Only versions 10 and 11 mark a header; a file
// whose first two bytes hold any other value has no header, and its records start at offset 0.
// Version 11 records carry each entry's size and last write after the path.
#pragma once

#include <optional>

#include "core/Settings.h"
#include "platform/dos/Files.h"
#include "platform/pm/Types.h"

constexpr USHORT kHeaderVersion = 10;
constexpr USHORT kStampedVersion = 11;
constexpr ULONG kSnapshotHeaderSize = 12;

struct SnapshotHeader {
    USHORT version = 0;
    USHORT reserved = 0;
    ULONG driveMap = 0;
    ULONG quickMode = 0;
    // Whether the file begins with these bytes; without, `version` holds its first two bytes.
    bool present = false;
};

// Whether a snapshot of `version` is written with a header.
inline bool HasSnapshotHeader(USHORT version) {
    return version == kHeaderVersion || version == kStampedVersion;
}

// Whether the records after `header` carry each entry's size and last write.
inline bool HasEntryStamps(const SnapshotHeader& header) {
    return header.present && header.version == kStampedVersion;
}

// Writes the header of `options` and `version` with one DosWrite; 1 on success, else 0 after
// the box "Fehler beim Schreiben in Datei" (caption "Quorin Kelno", style 64).
int WriteSnapshotHeader(HWND owner, HFILE file, const Options& options, USHORT version);

// Reads the header from the start of `file` and leaves the file at its first record (offset 12
// with a header, 0 without; a file without header gives drive map 0 and quick mode 0). A first
// record whose path has 9 or 10 characters begins with the bytes of version 10 or 11, so the
// quick-mode word decides: path characters are never 0 or 1 there. After a read error: the box
// "Fehler beim Lesen der Datei DIRDATA.DAT" and nothing.
std::optional<SnapshotHeader> ReadSnapshotHeader(HWND owner, HFILE file);
