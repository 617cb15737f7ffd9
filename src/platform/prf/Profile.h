// Profile functions: applications holding keys holding values of zero or more bytes, kept in
// files of the OS/2 binary INI format. One in-memory copy per file is shared by all handles of
// the process and re-read when the file changed on disk. Writes to an opened profile are kept
// until PrfCloseProfile; writes to the two live profiles (HINI_USERPROFILE, HINI_SYSTEMPROFILE,
// the files that USER_INI and SYSTEM_INI name) are written at once. Every file write is atomic and
// locked against other processes. All calls are safe from several threads.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos/Types.h"

using HINI = std::intptr_t;

constexpr HINI HINI_USERPROFILE = -1;
constexpr HINI HINI_SYSTEMPROFILE = -2;

// A null name (nullptr) selects the name lists: all applications, or all keys of one application.
// A name list is each name with its zero byte, then one more zero byte. Names are matched exactly
// (byte for byte, letter case included); lists keep the order in which names were first written.

// PrfOpenProfile: opens the profile with this OS/2 file name; a bare name lies in the current
// directory. A missing file is created as an empty profile by PrfCloseProfile, with what was
// written to it, so a program stopped before the close leaves no empty or partial file. 0 when
// the file cannot be created (its folder does not take a new file) or is not a valid profile (the
// file is then left untouched).
HINI PrfOpenProfile(HAB hab, const char* fileName);

// PrfCloseProfile: writes what was changed (and creates a file that was missing at the open) and
// releases the handle. FALSE for an invalid or live
// handle, or when the file cannot be written (the handle is released all the same; another
// handle on the same file still holds the changes and writes them at its close).
BOOL PrfCloseProfile(HINI hini);

// PrfQueryProfileSize: size of the application list (app null), of an application's key list (key
// null) or of a value. TRUE and 0 for a missing application or key; FALSE for an invalid handle.
BOOL PrfQueryProfileSize(HINI hini, const char* app, const char* key, ULONG* size);

// PrfQueryProfileData: copies at most *size bytes of the same three forms and sets *size to the
// count copied. FALSE when the application or key does not exist.
BOOL PrfQueryProfileData(HINI hini, const char* app, const char* key, void* buffer, ULONG* size);

// PrfQueryProfileString: copies the stored string (the value without the zero that ends it), or
// `defaultValue` when the key is absent, at most bufferSize bytes including the terminating zero
// it always writes, and returns the count copied with the zero; 0 on failure (also for an absent
// key without default).
ULONG PrfQueryProfileString(HINI hini, const char* app, const char* key, const char* defaultValue,
                            void* buffer, ULONG bufferSize);

// PrfWriteProfileData: stores `size` bytes under app and key, creating them or replacing the
// value (size 0 stores an empty value). With key null and data null the whole application is
// deleted; with data null the key is deleted (an application loses itself with its last key);
// deleting what does not exist succeeds. FALSE for an empty name, a name longer than 65534 bytes
// or a value longer than 65535, data without a key, an invalid handle, or a live profile that
// cannot be written.
BOOL PrfWriteProfileData(HINI hini, const char* app, const char* key, const void* data, ULONG size);
