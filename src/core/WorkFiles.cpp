#include "core/WorkFiles.h"

#include "platform/dos/ClosingFile.h"
#include "platform/dos/Machine.h"

std::string WorkFilePath(std::string_view programDirectory, std::string_view name) {
    std::string path(programDirectory);
    path += '\\';
    path += name;
    return path;
}

std::string BootConfigSysPath() {
    ULONG bootDrive = 3;
    DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, &bootDrive, sizeof bootDrive);
    std::string path(1, static_cast<char>('A' + bootDrive - 1));
    path += ":\\CONFIG.SYS";
    return path;
}

bool WorkFilePresent(std::string_view path) {
    HFILE handle = 0;
    ULONG action = 0;
    if (DosOpen(path, &handle, &action, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY) != NO_ERROR) {
        return false;
    }
    const ClosingFile file(handle);
    return true;
}
