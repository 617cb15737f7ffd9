/*
 * Builds the main window's menu, the product information dialog and the help tables as data in
 * code, and registers them with the icon and the logo under their numeric ids.
 * RegisterProgramResources is the single entry point; the helpers before it only build or register
 * one part each. Ids tie the parts together, so an id changed in one place must match in the
 * others.
 */
#include "resources/ProgramResources.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/pm/Controls.h"
#include "platform/pm/Dialog.h"
#include "platform/pm/Help.h"
#include "platform/pm/Menu.h"
#include "platform/pm/Resources.h"
#include "platform/pm/Window.h"
#include "resources/EmbeddedFiles.h"
#include "ui/Main.h"

namespace {

// The tilde in a text marks the next letter as the item's keyboard mnemonic, so it should be
// unique within one menu.
MENUITEM Item(const char* text, USHORT id) {
    return {text, id, MIS_TEXT, 0, {}};
}

// Takes the items by value and moves them into the entry, so the nested lists in MainMenu end up
// owned by their parent item.
MENUITEM Submenu(const char* text, USHORT id, std::vector<MENUITEM> items) {
    return {text, id, MIS_TEXT | MIS_SUBMENU, 0, std::move(items)};
}

// Every item is enabled in the resource; the actions are disabled and enabled at run time.
std::vector<MENUITEM> MainMenu() {
    return {
        Submenu("~Datei", IDM_FILE, {Item("Programm ~beenden", IDM_EXIT)}),
        Submenu("~Aktionen", IDM_ACTIONS,
                {
                    Item("~System sichern", IDM_SAVE_SYSTEM),
                    Item("~Veränderungen suchen", IDM_FIND_CHANGES),
                    Item("Programm ~löschen", IDM_DELETE_PROGRAM),
                    Item("~Wiederherstellen", IDM_RESTORE),
                }),
        Submenu("~Hilfe", IDM_HELP,
                {
                    Item("~Verwenden der Hilfefunktion", IDM_HELP_USING),
                    Item("Allgemeine Vorgehensweise", IDM_HELP_PROCEDURE),
                    Item("~Hilfeindex", IDM_HELP_INDEX),
                    Item("~Inhalt", IDM_HELP_CONTENTS),
                    {"", IDM_SEPARATOR, MIS_SEPARATOR, MIA_DISABLED, {}},
                    Item("~Produktinformation", IDM_PRODUCT_INFO),
                }),
    };
}

DLGTEMPLATE ProductInfoDialog() {
    // The cast makes this 65535, the 16-bit form of -1, for a control that no code needs to
    // address by id.
    constexpr ULONG kNoId = static_cast<USHORT>(-1);
    constexpr ULONG kCentredText = WS_VISIBLE | WS_GROUP | SS_TEXT | DT_CENTER;
    // These lines are not centred by style but by their coordinates: x 75 with width 83 has its
    // middle at 116.5, close to the dialog's middle of 234 / 2 = 117. A changed text may need a
    // new x and width.
    constexpr ULONG kLeftText = WS_VISIBLE | WS_GROUP | SS_TEXT;
    DLGTEMPLATE dialog;
    dialog.title = "Produktinformation";
    dialog.id = IDD_PRODUCT_INFO;
    dialog.frameStyle = FS_DLGBORDER;
    dialog.frameFlags = FCF_TITLEBAR | FCF_SYSMENU;
    dialog.style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS;
    dialog.x = 32;
    dialog.y = -31;
    dialog.cx = 234;
    dialog.cy = 192;
    // Dialog coordinates count upwards from the bottom left corner, so the button at y 3 is the
    // lowest control, and the contact lines run down from 63 to 31 in steps of 8, their own
    // height. The logo is named by the text "#" and its id, which has to be the id
    // RegisterProgramResources gives the bitmap.
    dialog.items = {
        {std::string(WC_BUTTON), "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFAULT, 96, 3, 40, 14,
         ID_INFO_OK},
        {std::string(WC_STATIC), "#" + std::to_string(IDBMP_PRODUCT_LOGO),
         WS_VISIBLE | WS_GROUP | SS_BITMAP, 5, 80, 335, 224, kNoId},
        {std::string(WC_STATIC), "Version 0.99", kCentredText, 84, 81, 60, 8, ID_INFO_VERSION},
        {std::string(WC_STATIC), "Quorin Nuvel", kCentredText, 84, 63, 64, 8, ID_INFO_CONTACT1},
        {std::string(WC_STATIC), "Installationsmonitor", kCentredText, 76, 55, 80, 8,
         ID_INFO_CONTACT2},
        {std::string(WC_STATIC), "Linux-Ausgabe, Qt 6", kLeftText, 75, 47, 83, 8, ID_INFO_CONTACT3},
        {std::string(WC_STATIC), "Kontakt über", kLeftText, 86, 39, 60, 8, ID_INFO_CONTACT4},
        {std::string(WC_STATIC), "das Projekt-Repository", kLeftText, 59, 31, 115, 8,
         ID_INFO_CONTACT5},
    };
    return dialog;
}

// Help is found in two steps: the main window's id leads to its subtable and its extended help
// panel, and the subtable leads from a menu command to its panel. A new help command needs a row
// here as well as an item in MainMenu.
void RegisterHelpTables() {
    WinRegisterHelpTable(ID_HELP_TABLE, {{ID_MAIN_WINDOW, ID_HELP_SUBTABLE, HP_EXTENDED}});
    WinRegisterHelpSubTable(ID_HELP_SUBTABLE, {
                                                  {IDM_HELP_USING, HP_USING_HELP},
                                                  {IDM_HELP_INDEX, HP_HELP_INDEX},
                                                  {IDM_HELP_PROCEDURE, HP_PROCEDURE},
                                                  {IDM_HELP_CONTENTS, HP_CONTENTS},
                                              });
}

}  // namespace

// The menu and the icon share the main window's id; they do not collide because each kind of
// resource is registered through its own function.
void RegisterProgramResources() {
    WinRegisterMenu(ID_MAIN_WINDOW, MainMenu());
    WinRegisterIcon(ID_MAIN_WINDOW, ProgramIconImage());
    WinRegisterDialog(IDD_PRODUCT_INFO, ProductInfoDialog());
    WinRegisterBitmap(IDBMP_PRODUCT_LOGO, ProductLogoImage());
    RegisterHelpTables();
}
