#include "core/FatalError.h"

#include <string>

#include "core/Catalogue.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Strings.h"

namespace {

// A text that cannot be loaded is simply left out.
std::string LoadCatalogueText(HAB hab, ULONG id) {
    constexpr LONG kBufferSize = 255;
    std::string text(kBufferSize, '\0');
    const LONG length = WinLoadString(hab, 0, id, kBufferSize, text.data());
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

}  // namespace

void FatalError(HWND window, ULONG textId) {
    const HAB hab = WinQueryAnchorBlock(window);
    const std::string text = LoadCatalogueText(hab, IDS_ERROR_PREFIX) +
                             LoadCatalogueText(hab, textId) +
                             LoadCatalogueText(hab, IDS_PROGRAM_ENDS);
    WinMessageBox(window, window, text, "QuorinKelno", 0, MB_OK | MB_ERROR | MB_MOVEABLE);
    WinPostMsg(window, WM_QUIT, nullptr, nullptr);
}
