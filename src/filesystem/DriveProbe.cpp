/*
 * Judges a drive in two steps, first by its attached file system, then by a trial opening of the
 * volume.
 */
#include "filesystem/DriveProbe.h"

#include "platform/dos/FileHandle.h"
#include "platform/dos/Machine.h"

int IsScannableDrive(ULONG drive, std::string* fileSystemName) {
    std::string device(1, static_cast<char>('A' + drive - 1));
    device += ':';

    FSQBUFFER2 attached;
    // Hard-error popups are off just around the call, so a drive that is not ready yields an error
    // code, not a system box.
    DosError(FERR_DISABLEHARDERR);
    const APIRET queried = DosQueryFSAttach(device, 0, FSAIL_QUERYNAME, attached);
    DosError(FERR_ENABLEHARDERR);
    // Filled before the rejections below, so a remote drive still reports its name.
    if (fileSystemName != nullptr) {
        *fileSystemName = queried == NO_ERROR ? attached.szFSDName : std::string();
    }
    if (queried != NO_ERROR || attached.iType == FSAT_REMOTEDRV) {
        return 0;
    }

    // Opening the drive as a volume fails when it holds no medium.
    FileHandle volume;
    DosError(FERR_DISABLEHARDERR);
    const bool opened = volume.Open(
        device, OPEN_ACTION_OPEN_IF_EXISTS,
        OPEN_FLAGS_DASD | OPEN_FLAGS_FAIL_ON_ERROR | OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY);
    DosError(FERR_ENABLEHARDERR);
    if (!opened) {
        return 0;
    }
    volume.Close();

    return (attached.szFSDName == "HPFS" || attached.szFSDName == "FAT") ? 1 : 0;
}
