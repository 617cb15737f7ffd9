// Moving one entry between its place and a backup run, in either direction: a rename where the
// drive allows it, else a copy and a delete. Either way the entry ends up in one place, never
// lost and never doubled, as it was: a link as a link, a file with its bytes, mode and times.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/Types.h"

// Moves the file or folder `from` to the new path `to`, which must not exist. Across drives only
// files and links move: the copy is made with all the original is (DosCopyEntry), then the
// original is deleted (read-only or not); when that fails, the copy goes again and the original
// stays as it was. NO_ERROR, or the error that left everything in place.
APIRET MoveEntry(std::string_view from, std::string_view to);

// Moves the empty folder `from` to the new path `to` on any drive: a folder made there gets all
// the original is (DosCopyEntryTraits), then the original is removed; a folder that is not empty
// stays, and the new one goes again. NO_ERROR, or the error that left everything in place.
APIRET MoveEmptyFolder(std::string_view from, std::string_view to);

// Deletes a file whatever its read-only attribute; a file that cannot be deleted keeps it.
APIRET DeleteFileWhole(std::string_view path);

// The path with every component spelled as the host stores it ("c:\newapp\readme.txt" may be
// "c:\NewApp\README.TXT"), since lookups ignore case but a restored entry gets the case it is
// given. A component that cannot be looked up stays as given.
std::string SpelledPath(std::string_view path);
