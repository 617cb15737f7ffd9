#include "ui/ResultFiles.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "core/Catalogue.h"
#include "core/ChangeRecords.h"
#include "core/FileMessage.h"
#include "core/WorkFiles.h"
#include "platform/dos/FileHandle.h"
#include "ui/ProgramState.h"
#include "ui/ResultPages.h"

int OpenFileOrReport(std::string_view path, HFILE* file, ULONG* action, ULONG size, ULONG attribute,
                     ULONG openFlag, ULONG openMode) {
    if (DosOpen(path, file, action, size, attribute, openFlag, openMode, nullptr) == NO_ERROR) {
        return 1;
    }
    ShowFileMessage(FileMessageFamily::MainWindow, Program().windows.mainClient, IDS_CANNOT_OPEN,
                    path);
    return 0;
}

void LoadFileChanges() {
    const std::string path = WorkFilePath(Program().programDirectory, kChangesFileLowerCase);
    HFILE handle = 0;
    ULONG action = 0;
    if (!OpenFileOrReport(path, &handle, &action, 0, FILE_NORMAL,
                          OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                          OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        return;
    }
    const FileHandle file(handle);
    std::string data;
    ReadToEnd(file.get(), data);  // after a read error, what was read before it
    const HWND list = Program().windows.filePage.list;
    for (const ChangeRecord& record : ReadChangeRecords(data).records) {
        AppendListLine(list, ChangeLine(record).c_str());
    }
}

void LoadConfigChanges() {
    EnsureConfigPage();
    const std::string path = WorkFilePath(Program().programDirectory, kConfigChangesFile);
    FileHandle file;
    if (!file.Open(path, OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                   OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY)) {
        return;
    }
    std::string data;
    ReadToEnd(file.get(), data);  // after a read error, what was read before it
    file.Close();
    const HWND list = Program().windows.configPage.list;
    std::string_view rest = data;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string line(rest.substr(0, end));
        if (!line.empty()) {
            AppendListLine(list, line.c_str());
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}
