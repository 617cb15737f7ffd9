/*
 * Three commands share one information box: each entry point passes its own function name, which
 * ReportNotAvailable puts on the line below the fixed text. The calling command window owns the
 * box.
 */
#include "ui/PendingParts.h"

#include <string>
#include <string_view>

#include "platform/pm/MessageBox.h"

namespace {

void ReportNotAvailable(HWND owner, std::string_view function) {
    std::string text = "Diese Funktion ist in dieser Ausgabe noch nicht verfügbar :\n";
    text += function;
    WinMessageBox(HWND_DESKTOP, owner, text, "Quorin Nuvel", 0,
                  MB_OK | MB_INFORMATION | MB_MOVEABLE);
}

}  // namespace

void SaveSystem(HWND commandWindow) {
    ReportNotAvailable(commandWindow, "System sichern");
}

void FindChanges(HWND commandWindow) {
    ReportNotAvailable(commandWindow, "Veränderungen suchen");
}

void DeleteProgram(HWND commandWindow) {
    ReportNotAvailable(commandWindow, "Programm löschen");
}
