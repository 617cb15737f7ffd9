// Texts inside the window layer: how widgets show bytes, and how texts are copied into callers'
// buffers.
#pragma once

#include <string_view>

#include "platform/pm/Types.h"

class QString;

namespace pm {

// Texts as widgets show them: DisplayText decoded; with mnemonics, '~' becomes Qt's '&'.
QString ShownText(std::string_view bytes);
QString MnemonicText(std::string_view bytes);

// `text` with every line longer than `width` characters broken, as a message box wraps its text:
// after the last blank within the width, or at the width where there is none (a long path).
// Nothing is lost: the blank stays at the end of its line.
QString WrappedLines(const QString& text, int width);

bool IsValidUtf8(std::string_view bytes);

// Copies at most bufferSize - 1 bytes of `text` and a zero into `buffer`, never ending inside a
// UTF-8 character; returns the bytes copied. Nothing is copied into a buffer of size 0.
LONG CopyText(std::string_view text, LONG bufferSize, char* buffer);

}  // namespace pm
