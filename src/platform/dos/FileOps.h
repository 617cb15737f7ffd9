// Whole-file operations of the emulated Control Program: copy, delete, remove a folder, and the
// attributes of a path.
#pragma once

#include <string_view>

#include "platform/dos/Types.h"

// DosCopy: copies a file. With DCPY_EXISTING an existing target is replaced atomically (the copy
// is written beside it, flushed and renamed over it), so a failed copy leaves the old target
// whole; without it an existing target fails with ERROR_ACCESS_DENIED. A source that is a
// symbolic link pointing outside its drive is refused.
constexpr ULONG DCPY_EXISTING = 0x0001;
constexpr ULONG DCPY_APPEND = 0x0002;
APIRET DosCopy(std::string_view source, std::string_view target, ULONG options);

// DosDelete: removes a file (a symbolic link itself, never its target). A read-only file is
// refused with ERROR_ACCESS_DENIED, as on OS/2; a folder gives ERROR_ACCESS_DENIED too.
APIRET DosDelete(std::string_view fileName);

// DosDeleteDir: removes an empty folder; a folder that is not empty gives ERROR_ACCESS_DENIED.
APIRET DosDeleteDir(std::string_view directory);

// DosCreateDir: creates one folder (its parent must exist).
APIRET DosCreateDir(std::string_view directory);

// DosQueryPathInfo / DosSetPathInfo at FIL_STANDARD: a path's size and attributes. Setting
// clears or sets FILE_READONLY (the owner write bit); the other attributes follow from the host
// and are left as they are.
struct FILESTATUS3 {
    ULONG cbFile = 0;
    ULONG attrFile = 0;
};
APIRET DosQueryPathInfo(std::string_view path, ULONG infoLevel, FILESTATUS3* info);
APIRET DosSetPathInfo(std::string_view path, ULONG infoLevel, const FILESTATUS3* info);
