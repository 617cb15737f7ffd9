// The one mapping from host errors (errno values) to OS/2 error codes.
#pragma once

#include <string_view>

#include "platform/dos/Types.h"

namespace dos {

// Maps `hostError` to the nearest OS/2 error. For a missing entry, `hostPath` (the path the call
// named) tells a missing file (ERROR_FILE_NOT_FOUND, its folder exists) from a missing folder
// (ERROR_PATH_NOT_FOUND). `otherwise` answers host errors without a nearer OS/2 meaning, such as
// an I/O error of a write (ERROR_WRITE_FAULT).
APIRET ErrorFromErrno(int hostError, std::string_view hostPath = {},
                      APIRET otherwise = ERROR_ACCESS_DENIED);

}  // namespace dos
