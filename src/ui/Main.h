// Ids of the windows, menu items, dialog, bitmap and help panels of the user interface, shared by
// the window code and the resources. The notification ids and the two list ids live in
// core/Notifications.h, since the workers use them too.
#pragma once

#include "core/Notifications.h"
#include "platform/pm/Types.h"

// The frame window; the same id selects the action-bar menu, the icon and the window's help.
constexpr USHORT ID_MAIN_WINDOW = 256;

// Action-bar menu: submenus and items.
constexpr USHORT IDM_FILE = 256;
constexpr USHORT IDM_ACTIONS = 260;
constexpr USHORT IDM_HELP = 261;
constexpr USHORT IDM_EXIT = 501;
constexpr USHORT IDM_DELETE_PROGRAM = 502;
constexpr USHORT IDM_FIND_CHANGES = 503;
constexpr USHORT IDM_SAVE_SYSTEM = 504;
constexpr USHORT IDM_PRODUCT_INFO = 505;
constexpr USHORT IDM_HELP_INDEX = 506;
constexpr USHORT IDM_HELP_USING = 507;
constexpr USHORT IDM_HELP_PROCEDURE = 508;
constexpr USHORT IDM_HELP_CONTENTS = 509;
constexpr USHORT IDM_RESTORE = 520;  // turns to the page "Wiederherstellen"
constexpr USHORT IDM_SEPARATOR = 65535;

// Product-information dialog.
constexpr USHORT IDD_PRODUCT_INFO = 300;
constexpr USHORT ID_INFO_OK = 301;
constexpr USHORT IDBMP_PRODUCT_LOGO = 302;
constexpr USHORT ID_INFO_CONTACT1 = 103;
constexpr USHORT ID_INFO_CONTACT2 = 104;
constexpr USHORT ID_INFO_CONTACT3 = 105;
constexpr USHORT ID_INFO_CONTACT4 = 106;
constexpr USHORT ID_INFO_CONTACT5 = 107;
constexpr USHORT ID_INFO_VERSION = 108;

// Help table, subtable and panels.
constexpr USHORT ID_HELP_TABLE = 9999;
constexpr USHORT ID_HELP_SUBTABLE = 10000;
constexpr USHORT HP_EXTENDED = 10001;
constexpr USHORT HP_HELP_INDEX = 10002;
constexpr USHORT HP_PROCEDURE = 10003;
constexpr USHORT HP_USING_HELP = 10004;
constexpr USHORT HP_CONTENTS = 10005;

// The notebook and the windows of its pages.
constexpr USHORT ID_NOTEBOOK = 49;
constexpr USHORT ID_STATUS_GROUP = 50;
constexpr USHORT ID_BUTTON_FRAME = 51;
constexpr USHORT ID_FILE_GROUP = 52;
constexpr USHORT ID_CONFIG_GROUP = 53;
constexpr USHORT ID_STATUS_LINE1 = 1005;
constexpr USHORT ID_STATUS_LINE2 = 1006;
constexpr USHORT IDB_SAVE_SYSTEM = 1010;
constexpr USHORT IDB_FIND_CHANGES = 1011;
constexpr USHORT IDB_DELETE_PROGRAM = 1012;
constexpr USHORT IDC_QUICKSCAN = 1013;
constexpr USHORT IDC_DRIVE_C = 1014;  // C: to Z: are 1014 to 1037
constexpr USHORT IDC_ALLDRIVES = 1038;
constexpr USHORT ID_APP_LIST = 1039;
constexpr USHORT ID_KEY_LIST = 1040;
constexpr USHORT ID_VALUE_LIST = 1041;
constexpr USHORT IDC_BACKUP = 1042;
constexpr USHORT IDC_CHANGED_FILES = 1046;  // "Veränderte Dateien erkennen"
constexpr USHORT IDC_ASK_EACH = 1047;       // "Jeden Eintrag einzeln bestätigen"

// Custom buttons of the start-up check's boxes (besides MBID_CANCEL).
constexpr ULONG MBID_FIND_NEW_FILES = 200;
constexpr ULONG MBID_DISCARD_CONFIG = 201;
constexpr ULONG MBID_DELETE_PROGRAM = 202;

constexpr USHORT ID_PAGE_MAIN = 3000;
constexpr USHORT ID_PAGE_FILES = 3001;
constexpr USHORT ID_PAGE_CONFIG = 3002;
constexpr USHORT ID_PAGE_PROFILE = 3003;
constexpr USHORT ID_PAGE_OPTIONS1 = 3004;
constexpr USHORT ID_PAGE_OPTIONS2 = 3005;
constexpr USHORT ID_PAGE_RESTORE = 3020;

// The page "Wiederherstellen" and the line of counts above the file-changes list.
constexpr USHORT ID_RUN_LIST = 1070;
constexpr USHORT ID_RUN_CONTENTS = 1071;
constexpr USHORT ID_RUN_LABEL = 1072;
constexpr USHORT ID_RUN_CONTENTS_LABEL = 1073;
constexpr USHORT IDB_RUN_RESTORE = 1074;  // "Zurücklegen"
constexpr USHORT IDB_RUN_SHOW = 1075;     // "Inhalt zeigen"
constexpr USHORT IDB_RUN_DROP = 1076;     // "Verwerfen"
constexpr USHORT ID_FILE_COUNTS = 1077;
