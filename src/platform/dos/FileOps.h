// Whole-file operations of the emulated Control Program: copy, move, delete, remove a folder, and
// the attributes of a path.
#pragma once

#include <string_view>

#include "platform/dos/Types.h"

// DosCopy: copies a file's bytes (nothing else: the copy gets the host's default permissions).
// With DCPY_EXISTING an existing target is replaced atomically (the copy is written beside it,
// flushed and renamed over it), so a failed copy leaves the old target whole; with DCPY_APPEND the
// source is appended to the target's content the same way; with neither an existing target fails
// with ERROR_ACCESS_DENIED. A read-only target, a folder (as source or target) and a source that
// is a symbolic link pointing outside its drive give ERROR_ACCESS_DENIED too.
constexpr ULONG DCPY_EXISTING = 0x0001;
constexpr ULONG DCPY_APPEND = 0x0002;
APIRET DosCopy(std::string_view source, std::string_view target, ULONG options);

// DosCopyEntry: copies a file or a symbolic link to `target`, which must not exist, as it is: a
// link as a link with the same target (also one that points nowhere, to a folder or out of the
// drive), a file with its bytes, mode, owner (where the caller may give it away), last write and
// extended attributes (where the target's file system keeps them), flushed before the call
// returns. A folder or anything else gives ERROR_ACCESS_DENIED; after any error no target is left.
APIRET DosCopyEntry(std::string_view source, std::string_view target);

// DosCopyEntryTraits: gives the existing file or folder `target` what `source` (a file or folder)
// is besides its content: mode, owner (where the caller may give it away), times and extended
// attributes (where the target's file system keeps them). A link on either side gives
// ERROR_ACCESS_DENIED.
APIRET DosCopyEntryTraits(std::string_view source, std::string_view target);

// DosMove: renames a file or folder, also into another folder of the same drive; it keeps its
// content, attributes and time. It never replaces: an entry at the new name, in any letter case,
// gives ERROR_ACCESS_DENIED, as does a drive's root on either side; a folder cannot move into
// itself.
// Another drive (or another host file system below the same drive) gives ERROR_NOT_SAME_DEVICE:
// the caller copies instead. A symbolic link is moved itself.
APIRET DosMove(std::string_view oldName, std::string_view newName);

// DosDelete: removes a file (a symbolic link itself, never its target). A read-only file is
// refused with ERROR_ACCESS_DENIED, as on OS/2; a folder gives ERROR_ACCESS_DENIED too.
APIRET DosDelete(std::string_view fileName);

// DosDeleteHardLink: removes one name of a file that has other names (hard links), whatever its
// read-only attribute: the file, its content and its attributes stay under the other names. A file
// of one name, a folder and a symbolic link give ERROR_ACCESS_DENIED (DosDelete removes those).
APIRET DosDeleteHardLink(std::string_view fileName);

// DosDeleteDir: removes an empty folder; a folder that is not empty, a drive's root or "." (the
// current directory) give ERROR_ACCESS_DENIED; a file or a symbolic link ERROR_PATH_NOT_FOUND.
APIRET DosDeleteDir(std::string_view directory);

// DosCreateDir: creates one folder (its parent must exist); an existing entry of that name, in any
// letter case, gives ERROR_ACCESS_DENIED.
APIRET DosCreateDir(std::string_view directory);
// DosCreatePrivateDir: as DosCreateDir, but only the owner may list, enter or change the folder
// (what is kept there keeps modes that may be narrower than any default).
APIRET DosCreatePrivateDir(std::string_view directory);

// DosQueryPathInfo / DosSetPathInfo at FIL_STANDARD: a path's size (sizes beyond 32 bits read as
// 0xFFFFFFFF) and attributes, read without following a link. Setting FILE_READONLY takes every
// write bit away, clearing it gives the owner write bit back; the other attributes follow from
// the host and are left as they are. A symbolic link cannot be made read-only.
struct FILESTATUS3 {
    ULONG cbFile = 0;
    ULONG attrFile = 0;
};
APIRET DosQueryPathInfo(std::string_view path, ULONG infoLevel, FILESTATUS3* info);
APIRET DosSetPathInfo(std::string_view path, ULONG infoLevel, const FILESTATUS3* info);
