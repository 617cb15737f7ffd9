#include "core/FileMessage.h"

#include <string>

#include "core/Catalogue.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"

namespace {

struct FamilyTraits {
    const char* caption;
    ULONG style;
    LONG textBufferSize;
    const char* textWhenMissing;  // nullptr: the name alone
};

FamilyTraits TraitsOf(FileMessageFamily family) {
    if (family == FileMessageFamily::Worker) {
        return {"Quorin Kelno", MB_OK | MB_ERROR | MB_MOVEABLE, 128, nullptr};
    }
    return {"QuorinNuvel", MB_OK | MB_ERROR, 64, "Fehler beim Laden einer Nachricht"};
}

}  // namespace

void ShowFileMessage(FileMessageFamily family, HWND owner, ULONG textId, std::string_view name) {
    const FamilyTraits traits = TraitsOf(family);
    std::string text = LoadCatalogueText(WinQueryAnchorBlock(owner), textId, traits.textBufferSize);
    if (text.empty() && traits.textWhenMissing != nullptr) {
        text = traits.textWhenMissing;
    } else {
        text += name;
    }
    WinMessageBox(HWND_DESKTOP, owner, text, traits.caption, 0, traits.style);
}
