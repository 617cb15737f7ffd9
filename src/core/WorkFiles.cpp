/*
 * Builds the paths of the work files and tells from their presence how far the cycle got.
 * ReadCycleStage joins each name with WorkFilePath and probes it with WorkFilePresent.
 */
#include "core/WorkFiles.h"

#include "platform/dos/FileHandle.h"
#include "platform/dos/Machine.h"

std::string WorkFilePath(std::string_view programDirectory, std::string_view name) {
    std::string path(programDirectory);
    path += '\\';
    path += name;
    return path;
}

bool InDriveBackupFolder(std::string_view path) {
    // The length is tested before the characters are indexed; a bare "C:\" leaves an empty rest,
    // which does not match.
    return path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
           IsPathOrBelow(path.substr(3), kDriveBackupFolder, true);
}

std::string BootConfigSysPath() {
    // Drive 3 is C: ('A' + 3 - 1), the starting value that the query overwrites.
    ULONG bootDrive = 3;
    DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, &bootDrive, sizeof bootDrive);
    std::string path(1, static_cast<char>('A' + bootDrive - 1));
    path += ":\\CONFIG.SYS";
    return path;
}

bool WorkFilePresent(std::string_view path) {
    FileHandle file;
    return file.Open(path, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                     OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY);
}

CycleStage ReadCycleStage(std::string_view programDirectory) {
    // Without a snapshot the stage is None, even if a changes file is present.
    if (!WorkFilePresent(WorkFilePath(programDirectory, kSnapshotFileLowerCase))) {
        return CycleStage::None;
    }
    return WorkFilePresent(WorkFilePath(programDirectory, kChangesFileLowerCase))
               ? CycleStage::Analysed
               : CycleStage::Saved;
}
