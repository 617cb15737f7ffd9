// Basic types, error codes and file attributes of the emulated OS/2 Control Program.
// Every Dos* call returns an APIRET: NO_ERROR or one of the OS/2 error codes below; host errors
// are mapped to the nearest of them.
#pragma once

#include <cstdint>

using ULONG = std::uint32_t;
using LONG = std::int32_t;
using LONGLONG = std::int64_t;
using USHORT = std::uint16_t;
using UCHAR = unsigned char;
using BOOL = int;
using APIRET = ULONG;

// The anchor block of a thread's PM connection; the profile functions take one too.
using HAB = std::uintptr_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Error codes, with OS/2's values.
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_INVALID_DRIVE = 15;
constexpr APIRET ERROR_NOT_SAME_DEVICE = 17;
constexpr APIRET ERROR_NO_MORE_FILES = 18;
constexpr APIRET ERROR_NOT_READY = 21;
constexpr APIRET ERROR_WRITE_FAULT = 29;
constexpr APIRET ERROR_READ_FAULT = 30;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_DRIVE_LOCKED = 108;
constexpr APIRET ERROR_OPEN_FAILED = 110;
constexpr APIRET ERROR_DISK_FULL = 112;
constexpr APIRET ERROR_INVALID_NAME = 123;
constexpr APIRET ERROR_FILENAME_EXCED_RANGE = 206;

// The information level of the search and path-information calls: size and attributes.
constexpr ULONG FIL_STANDARD = 1;

// File attributes as the directory search reports them. The host mapping: directory; read-only
// when the owner write bit is clear; system for devices, FIFOs, sockets and mount points; hidden
// and archived are never set.
constexpr ULONG FILE_NORMAL = 0x00;
constexpr ULONG FILE_READONLY = 0x01;
constexpr ULONG FILE_HIDDEN = 0x02;
constexpr ULONG FILE_SYSTEM = 0x04;
constexpr ULONG FILE_DIRECTORY = 0x10;
constexpr ULONG FILE_ARCHIVED = 0x20;

// "Must have" bits of a find-attribute mask: only entries carrying the attribute are found.
constexpr ULONG MUST_HAVE_READONLY = 0x0100;
constexpr ULONG MUST_HAVE_HIDDEN = 0x0200;
constexpr ULONG MUST_HAVE_SYSTEM = 0x0400;
constexpr ULONG MUST_HAVE_DIRECTORY = 0x1000;
constexpr ULONG MUST_HAVE_ARCHIVED = 0x2000;
