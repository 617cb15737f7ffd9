/*
 * Reads the file's attribute record, clears two bits and writes it back, so the other attributes
 * stay; `checkLength` is only compared with 0.
 */
#include "workflows/AttributeReset.h"

#include "platform/dos/FileOps.h"

BOOL ResetFileAttributes(std::string_view path, std::size_t checkLength) {
    if (path.empty() || checkLength == 0) {
        return FALSE;
    }
    FILESTATUS3 status;
    if (DosQueryPathInfo(path, FIL_STANDARD, &status) != NO_ERROR) {
        return FALSE;
    }
    status.attrFile &= ~(FILE_READONLY | FILE_SYSTEM);
    return DosSetPathInfo(path, FIL_STANDARD, &status) == NO_ERROR ? TRUE : FALSE;
}
