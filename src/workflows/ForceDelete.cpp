#include "workflows/ForceDelete.h"

#include "core/Catalogue.h"
#include "core/FileMessage.h"
#include "platform/dos/FileOps.h"
#include "workflows/AttributeReset.h"

APIRET ForceDelete(std::string_view path) {
    APIRET error = DosDelete(path);
    if (error == ERROR_ACCESS_DENIED) {
        // A name beside others of the same file goes alone: clearing the attribute would take it
        // from the file under its other names too, an older file among them.
        error = DosDeleteHardLink(path);
    }
    if (error == ERROR_ACCESS_DENIED) {
        ResetFileAttributes(path, path.size());
        error = DosDelete(path);
    }
    return error;
}

int ForceDeleteFile(HWND mainWindow, std::string_view path) {
    if (ForceDelete(path) == NO_ERROR) {
        return 1;
    }
    ShowFileMessage(FileMessageFamily::MainWindow, mainWindow, IDS_CANNOT_DELETE, path);
    return 0;
}
