/*
 * Packs and unpacks the fixed block at the front of a snapshot byte by byte, so the layout does
 * not depend on the machine's byte order or struct padding. Writing fills a zeroed array through
 * Put and sends it out in one call. Reading takes two steps, a two-byte probe and then the whole
 * block, and goes back to the start when the bytes turn out to belong to a record. Both sides show
 * a message box before they report a failure.
 */
#include "filesystem/SnapshotHeader.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/pm/MessageBox.h"

namespace {

constexpr const char* kCaption = "Quorin Kelno";

using HeaderBytes = std::array<unsigned char, kSnapshotHeaderSize>;

void Put(HeaderBytes& bytes, std::size_t offset, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

std::uint32_t Get(const HeaderBytes& bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;) {
        value = (value << 8) | bytes[offset + i];
    }
    return value;
}

std::optional<SnapshotHeader> ReportReadError(HWND owner) {
    WinMessageBox(HWND_DESKTOP, owner, "Fehler beim Lesen der Datei DIRDATA.DAT", kCaption, 0,
                  MB_OK | MB_ERROR);
    return std::nullopt;
}

}  // namespace

int WriteSnapshotHeader(HWND owner, HFILE file, const Options& options, USHORT version) {
    // Zeroed so that bytes 2 and 3, which no Put touches, go out as 0.
    HeaderBytes bytes{};
    Put(bytes, 0, version, 2);
    Put(bytes, 4, options.Drivemap, 4);
    Put(bytes, 8, options.Quickscan, 4);
    ULONG written = 0;
    if (DosWrite(file, bytes.data(), kSnapshotHeaderSize, &written) != NO_ERROR ||
        written != kSnapshotHeaderSize) {
        WinMessageBox(HWND_DESKTOP, owner, "Fehler beim Schreiben in Datei", kCaption, 0,
                      MB_OK | MB_ERROR);
        return 0;
    }
    return 1;
}

std::optional<SnapshotHeader> ReadSnapshotHeader(HWND owner, HFILE file) {
    HeaderBytes bytes{};
    ULONG read = 0;
    // Fewer than two bytes is no error here: such a file has no header, and the record reader
    // finds out whether what follows is a clean end.
    if (DosRead(file, bytes.data(), 2, &read) != NO_ERROR) {
        return ReportReadError(owner);
    }
    SnapshotHeader header;
    header.version = static_cast<USHORT>(Get(bytes, 0, 2));
    ULONG position = 0;
    if (DosSetFilePtr(file, 0, FILE_BEGIN, &position) != NO_ERROR) {
        return ReportReadError(owner);
    }
    // An empty file ends here too: the array still holds zeros, so the version is 0 and `present`
    // stays false.
    if (!HasSnapshotHeader(header.version)) {
        return header;
    }
    if (DosRead(file, bytes.data(), kSnapshotHeaderSize, &read) != NO_ERROR ||
        read != kSnapshotHeaderSize) {
        return ReportReadError(owner);
    }
    const ULONG quickMode = Get(bytes, 8, 4);
    // Without a header, a first record "C:\OS2\AB" has length 10 and so passes for version 10; its
    // bytes 8 to 11 are "S2\A", far above 1.
    if (quickMode > 1) {
        // The first record's path: it starts at offset 0.
        if (DosSetFilePtr(file, 0, FILE_BEGIN, &position) != NO_ERROR) {
            return ReportReadError(owner);
        }
        // `present` stays false although the version reads 10 or 11, so HasEntryStamps says no.
        return header;
    }
    header.reserved = static_cast<USHORT>(Get(bytes, 2, 2));
    header.driveMap = Get(bytes, 4, 4);
    header.quickMode = quickMode;
    header.present = true;
    return header;
}
