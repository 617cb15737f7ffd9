/*
 * Builds and shows the box that joins a catalogue text and a file name. The family picks a row of
 * traits in TraitsOf, and the text, caption and style functions each read their part from it, so
 * ShowFileMessage only passes them on to WinMessageBox.
 */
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

std::string FileMessageText(FileMessageFamily family, HWND owner, ULONG textId,
                            std::string_view name) {
    const FamilyTraits traits = TraitsOf(family);
    std::string text = LoadCatalogueText(WinQueryAnchorBlock(owner), textId, traits.textBufferSize);
    // Without a catalogue text, MainWindow shows its fixed sentence and drops the file name, while
    // Worker falls through and shows the name alone.
    if (text.empty() && traits.textWhenMissing != nullptr) {
        return traits.textWhenMissing;
    }
    return text += name;
}

std::string_view FileMessageCaption(FileMessageFamily family) {
    return TraitsOf(family).caption;
}

ULONG FileMessageStyle(FileMessageFamily family) {
    return TraitsOf(family).style;
}

void ShowFileMessage(FileMessageFamily family, HWND owner, ULONG textId, std::string_view name) {
    WinMessageBox(HWND_DESKTOP, owner, FileMessageText(family, owner, textId, name),
                  FileMessageCaption(family), 0, FileMessageStyle(family));
}
