/*
 * Chooses the drives from C: to Z: that a walk covers and hands each one's walk to the callback,
 * in letter order. A selected drive is walked from its root; a boot drive that is not selected is
 * walked just in the system directory found in PATH. The first callback that returns false ends
 * the loop.
 */
#include "filesystem/DriveSelection.h"

#include <algorithm>

#include "core/Catalogue.h"
#include "core/Notifications.h"
#include "filesystem/DriveProbe.h"
#include "platform/dos/Machine.h"
#include "platform/pm/Messages.h"

namespace {

constexpr ULONG kFirstDrive = 3;  // C:
constexpr ULONG kLastDrive = 26;  // Z:

char DriveLetterLower(ULONG drive) {
    return static_cast<char>('a' + drive - 1);
}

std::string AnalysingDriveText(HWND owner, ULONG drive) {
    std::string text = LoadCatalogueText(WinQueryAnchorBlock(owner), IDS_ANALYSING_DRIVE, 256);
    text += DriveLetterLower(drive);
    text += ':';
    return text;
}

}  // namespace

std::optional<std::string> SystemDirectoryPath(std::string_view pathValue) {
    std::string lowered(pathValue);
    LowerAscii(lowered);
    const std::size_t os2 = lowered.find("\\os2;");
    if (os2 == std::string::npos) {
        return std::nullopt;
    }
    // The last colon before the match belongs to the same PATH element: in "d:\tools;c:\os2;" the
    // match is at 11 and the colon at 10, so 6 characters from 9 give "c:\os2".
    const std::size_t colon = lowered.rfind(':', os2);
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    const std::size_t start = colon - 1;
    return lowered.substr(start, os2 + 4 - start);
}

BootSystem ReadBootSystem() {
    BootSystem boot;
    DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, &boot.bootDrive, sizeof boot.bootDrive);
    std::string path;
    if (DosScanEnv("PATH", path) == NO_ERROR) {
        boot.systemDirectory = SystemDirectoryPath(path);
    }
    return boot;
}

bool ForEachWalkedDrive(HWND owner, ULONG driveMap, ULONG findAttributes, EntryStamps stamps,
                        const BootSystem& boot, UnreadFolders& unread,
                        const std::function<bool(EntryWalk&, DetailText&)>& walked) {
    DetailText detail(owner);
    for (ULONG drive = kFirstDrive; drive <= kLastDrive; ++drive) {
        const bool scannable = IsScannableDrive(drive) == 1;
        // Bit 0 stands for A:, so C: is bit 2 (value 4).
        const bool selected = ((driveMap >> (drive - 1)) & 1) != 0;
        const bool isBootDrive = drive == boot.bootDrive;
        // The boot drive passes even when it is unselected or the probe rejects it.
        if (!(selected && scannable) && !isBootDrive) {
            continue;
        }
        PostStatusText(owner, AnalysingDriveText(owner, drive));
        // Stays without entries when PATH gave no system directory; the callback still runs for
        // the drive.
        EntryWalk walk;
        if (selected) {
            walk = WalkDirectory(std::string{DriveLetterLower(drive), ':'}, findAttributes, &unread,
                                 stamps);
        } else if (boot.systemDirectory) {
            walk = WalkDirectory(*boot.systemDirectory, kSystemDirectoryMask, &unread, stamps);
        }
        if (!walked(walk, detail)) {
            return false;
        }
        detail.DriveDone();
    }
    return true;
}
