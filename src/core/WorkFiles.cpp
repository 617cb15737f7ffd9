#include "core/WorkFiles.h"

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
