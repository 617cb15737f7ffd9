// WinChooseFolder: the standard dialog in which the user picks a host folder (by clicking through
// the folders, or by typing its path and pressing Enter), modal to its owner. A program or a test
// may put its own chooser in place of the dialog, as it may for message boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/pm/Types.h"

struct FolderRequest {
    HWND owner = NULLHANDLE;
    std::string title;
    std::string start;  // the host folder the dialog opens in; empty: the user's home
};

// Returns the chosen host folder, absolute; empty when the user cancelled.
using FolderChooser = std::function<std::string(const FolderRequest&)>;

// Installs `chooser` (an empty one: the dialog again) and returns the one installed before.
FolderChooser WinSetFolderChooser(FolderChooser chooser);

// Asks for a folder on the GUI thread; empty when cancelled or when there is no Qt application.
std::string WinChooseFolder(HWND owner, std::string_view title, std::string_view start = {});
