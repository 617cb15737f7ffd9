#include "core/FatalError.h"

#include <string>

#include "core/Catalogue.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"

void FatalError(HWND window, ULONG textId) {
    const HAB hab = WinQueryAnchorBlock(window);
    // Each part is loaded into a buffer of 255 bytes; a part that cannot be loaded is left out.
    constexpr LONG kBufferSize = 255;
    const std::string text = LoadCatalogueText(hab, IDS_ERROR_PREFIX, kBufferSize) +
                             LoadCatalogueText(hab, textId, kBufferSize) +
                             LoadCatalogueText(hab, IDS_PROGRAM_ENDS, kBufferSize);
    WinMessageBox(window, window, text, "QuorinKelno", 0, MB_OK | MB_ERROR | MB_MOVEABLE);
    WinPostMsg(window, WM_QUIT, nullptr, nullptr);
}
