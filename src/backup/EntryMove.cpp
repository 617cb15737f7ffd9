/*
 * Moves or deletes one entry in steps, each failure undoing the steps before it. MoveEntry starts
 * with a rename and goes on to copy and delete only after ERROR_NOT_SAME_DEVICE; that delete runs
 * through DeleteFileWhole, which lifts a read-only attribute standing in the way. The APIRET
 * handed back is that of the failed step, not of the undoing, because BackupRun chooses its next
 * attempt by it.
 */
#include "backup/EntryMove.h"

#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"

namespace {

APIRET SetReadOnly(std::string_view path, bool readOnly) {
    FILESTATUS3 status;
    if (const APIRET error = DosQueryPathInfo(path, FIL_STANDARD, &status); error != NO_ERROR) {
        return error;
    }
    status.attrFile =
        readOnly ? (status.attrFile | FILE_READONLY) : (status.attrFile & ~ULONG{FILE_READONLY});
    return DosSetPathInfo(path, FIL_STANDARD, &status);
}

}  // namespace

APIRET DeleteFileWhole(std::string_view path) {
    APIRET error = DosDelete(path);
    // Only a refused access is worth a second try. When the attribute cannot be cleared, the first
    // error is reported.
    if (error != ERROR_ACCESS_DENIED || SetReadOnly(path, false) != NO_ERROR) {
        return error;
    }
    error = DosDelete(path);
    if (error != NO_ERROR) {
        SetReadOnly(path, true);
    }
    return error;
}

APIRET MoveEntry(std::string_view from, std::string_view to) {
    const APIRET moved = DosMove(from, to);
    if (moved != ERROR_NOT_SAME_DEVICE) {
        return moved;
    }
    FILESTATUS3 status;
    if (const APIRET error = DosQueryPathInfo(from, FIL_STANDARD, &status); error != NO_ERROR) {
        return error;
    }
    // A folder gets the rename's own error back before anything is made at the target.
    if ((status.attrFile & FILE_DIRECTORY) != 0) {
        return ERROR_NOT_SAME_DEVICE;
    }
    // The copy is what the original is (a link a link; mode, owner, times) and on disk before
    // the original goes.
    if (const APIRET error = DosCopyEntry(from, to); error != NO_ERROR) {
        return error;
    }
    const APIRET error = DeleteFileWhole(from);
    if (error != NO_ERROR) {
        DeleteFileWhole(to);
    }
    return error;
}

APIRET MoveEmptyFolder(std::string_view from, std::string_view to) {
    if (const APIRET error = DosCreateDir(to); error != NO_ERROR) {
        return error;
    }
    // The traits are read from the old folder, so they must be copied before it is removed.
    APIRET error = DosCopyEntryTraits(from, to);
    if (error == NO_ERROR) {
        error = DosDeleteDir(from);
    }
    if (error != NO_ERROR) {
        DosDeleteDir(to);
    }
    return error;
}

std::string SpelledPath(std::string_view path) {
    std::string spelled;
    return DosQuerySpelledPath(path, spelled) == NO_ERROR ? spelled : std::string(path);
}
