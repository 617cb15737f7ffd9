// File handles of the emulated Control Program: DosOpen with OS/2's open actions and modes
// (a DASD open of "X:" tests that a drive has its medium), DosRead, DosWrite, DosSetFilePtr,
// DosSetFileSizeL and DosClose. Handles are process-wide and may be used from any thread (one
// thread per handle). Writes go straight to the host file: callers that write many small records
// buffer them.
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

// Open modes: access, sharing (accepted, not enforced) and flags (accepted; only DASD acts).
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;
constexpr ULONG OPEN_FLAGS_SEQUENTIAL = 0x0100;
constexpr ULONG OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
constexpr ULONG OPEN_FLAGS_DASD = 0x8000;

// What DosOpen did, reported through `action`.
constexpr ULONG FILE_EXISTED = 1;
constexpr ULONG FILE_CREATED = 2;
constexpr ULONG FILE_TRUNCATED = 3;

// DosOpen: `size` and `attribute` apply to a created file (attribute FILE_READONLY makes it
// read-only; `size` also to a replaced one). Only regular files open: a folder, a symbolic link,
// a device or a FIFO gives ERROR_ACCESS_DENIED, and so does writing to or replacing a read-only
// file. An existing file with OPEN_ACTION_FAIL_IF_EXISTS gives ERROR_OPEN_FAILED; a missing one
// with OPEN_ACTION_FAIL_IF_NEW gives ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when its folder
// is missing). A DASD open of "X:" succeeds when the drive's host folder exists (else
// ERROR_NOT_READY); such a handle only serves DosClose.
APIRET DosOpen(std::string_view fileName, HFILE* handle, ULONG* action, ULONG size, ULONG attribute,
               ULONG openFlag, ULONG openMode, void* extendedAttributes = nullptr);

// DosRead / DosWrite: transfer up to `length` bytes; `actual` tells how many were moved (0 at the
// end of the file). A write that cannot store all its bytes fails (ERROR_DISK_FULL, ...).
APIRET DosRead(HFILE handle, void* buffer, ULONG length, ULONG* actual);
APIRET DosWrite(HFILE handle, const void* buffer, ULONG length, ULONG* actual);

constexpr ULONG FILE_BEGIN = 0;
constexpr ULONG FILE_CURRENT = 1;
constexpr ULONG FILE_END = 2;
// DosSetFilePtr: moves the file position and tells the new one. A position before the start
// fails with ERROR_NEGATIVE_SEEK; one that does not fit 32 bits with ERROR_INVALID_PARAMETER.
constexpr APIRET ERROR_NEGATIVE_SEEK = 131;
APIRET DosSetFilePtr(HFILE handle, LONG distance, ULONG method, ULONG* newPosition);

// DosSetFileSizeL: cuts the file to `size` bytes or extends it with zero bytes; the position
// stays. A negative size gives ERROR_INVALID_PARAMETER, a handle open for reading only
// ERROR_ACCESS_DENIED.
APIRET DosSetFileSizeL(HFILE handle, LONGLONG size);

// DosClose: a replacement (below) that was not committed is removed, and its target stays as it
// was.
APIRET DosClose(HFILE handle);

// Work files that must never be seen half-written. DosOpenReplacement opens a new, empty file for
// writing under a hidden temporary name in the folder of `fileName`; DosCommitReplacement flushes
// it to the disk and renames it over `fileName` (created when missing), after which the handle
// only serves DosClose. A run that is killed or fails before the commit leaves `fileName` as it
// was. A folder or a read-only file at `fileName` gives ERROR_ACCESS_DENIED, a missing folder
// ERROR_PATH_NOT_FOUND; a symbolic link at `fileName` is replaced itself, never followed.
APIRET DosOpenReplacement(std::string_view fileName, HFILE* handle);
APIRET DosCommitReplacement(HFILE handle);
