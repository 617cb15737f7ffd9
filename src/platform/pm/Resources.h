// Pictures of the program's own module: bitmaps (static controls with SS_BITMAP and the text
// "#id") and icons (FCF_ICON of a frame with the same id). Registered at start-up from the
// compiled-in image files (any format Qt reads: BMP, PNG, ...).
#pragma once

#include <cstddef>
#include <span>

#include "platform/pm/Types.h"

// FALSE when the bytes are no image Qt can read.
BOOL WinRegisterBitmap(ULONG id, std::span<const std::byte> imageFile);
BOOL WinRegisterIcon(ULONG id, std::span<const std::byte> imageFile);
