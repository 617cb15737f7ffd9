// The file message: a catalogue text followed at once by a file name, in an OK box owned by the
// main client window. Two families differ in caption, style and what shows when the text cannot
// be loaded.
#pragma once

#include <string>
#include <string_view>

#include "platform/pm/Types.h"

enum class FileMessageFamily {
    Worker,      // file-system workers and the CONFIG.SYS comparison: "Quorin Kelno", 16448
    MainWindow,  // file helpers of the main window and the delete workflow: "QuorinNuvel", 64
};

void ShowFileMessage(FileMessageFamily family, HWND owner, ULONG textId, std::string_view name);

// The text of that box, and its caption and style.
std::string FileMessageText(FileMessageFamily family, HWND owner, ULONG textId,
                            std::string_view name);
std::string_view FileMessageCaption(FileMessageFamily family);
ULONG FileMessageStyle(FileMessageFamily family);
