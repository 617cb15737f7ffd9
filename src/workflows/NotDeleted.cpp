/*
 * Collects finished message lines while entries fail, and shows them together in one box.
 */
#include "workflows/NotDeleted.h"

#include "core/FileMessage.h"
#include "platform/pm/MessageBox.h"

// The text is composed at once, so neither view has to outlive the call.
void NotDeleted::Add(ULONG textId, std::string_view name, std::string_view after) {
    lines_.push_back(FileMessageText(FileMessageFamily::MainWindow, mainWindow_, textId, name) +
                     std::string(after));
}

std::string NotDeleted::Lines() const {
    std::string text;
    for (const std::string& line : lines_) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

void NotDeleted::Show() const {
    if (lines_.empty()) {
        return;
    }
    // One line stands alone; three are headed by "3 Einträge wurden nicht gelöscht :".
    const std::string text =
        lines_.size() == 1
            ? lines_.front()
            : std::to_string(lines_.size()) + " Einträge wurden nicht gelöscht :\n" + Lines();
    WinMessageBox(HWND_DESKTOP, mainWindow_, text,
                  FileMessageCaption(FileMessageFamily::MainWindow), 0,
                  FileMessageStyle(FileMessageFamily::MainWindow));
}
