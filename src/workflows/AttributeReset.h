// Clearing the attributes that keep a file from being replaced or deleted.
#pragma once

#include <string_view>

#include <cstddef>

#include "platform/pm/Types.h"

// Clears the read-only attribute of the file at `path` (the system attribute follows from what
// the host entry is and cannot be taken away). FALSE at once when the path is empty or
// `checkLength` is 0; else TRUE when the attribute is clear now.
BOOL ResetFileAttributes(std::string_view path, std::size_t checkLength);
