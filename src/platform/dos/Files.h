// File handles of the emulated Control Program: DosOpen with OS/2's open actions and modes
// (a DASD open of "X:" tests that a drive has its medium), DosRead, DosWrite, DosSetFilePtr and
// DosClose. Handles are process-wide and may be used from any thread (one thread per handle).
// Writes go straight to the host file: callers that write many small records buffer them.
#pragma once

#include <string_view>

#include "platform/dos/Types.h"

using HFILE = ULONG;

// Open actions (the "open flag" argument): what to do when the file exists / does not exist.
constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;

// Open modes: access, sharing (accepted, not enforced) and flags.
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
constexpr ULONG OPEN_FLAGS_NOINHERIT = 0x0080;
constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
constexpr ULONG OPEN_FLAGS_WRITE_THROUGH = 0x4000;
constexpr ULONG OPEN_FLAGS_DASD = 0x8000;

// What DosOpen did, reported through `action`.
constexpr ULONG FILE_EXISTED = 1;
constexpr ULONG FILE_CREATED = 2;
constexpr ULONG FILE_TRUNCATED = 3;

// DosOpen: `size` and `attribute` apply to a created file (attribute FILE_READONLY makes it
// read-only). A DASD open of "X:" succeeds when the drive's host folder exists; such a handle
// only serves DosClose.
APIRET DosOpen(std::string_view fileName, HFILE* handle, ULONG* action, ULONG size, ULONG attribute,
               ULONG openFlag, ULONG openMode, void* extendedAttributes = nullptr);

// DosRead / DosWrite: transfer up to `length` bytes; `actual` tells how many were moved (0 at the
// end of the file). A write that cannot store all its bytes fails (ERROR_DISK_FULL, ...).
APIRET DosRead(HFILE handle, void* buffer, ULONG length, ULONG* actual);
APIRET DosWrite(HFILE handle, const void* buffer, ULONG length, ULONG* actual);

constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;
APIRET DosSetFilePtr(HFILE handle, LONG distance, ULONG method, ULONG* newPosition);

APIRET DosClose(HFILE handle);
