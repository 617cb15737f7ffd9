// The program-wide state of the user interface: the handles of every window, set once when the
// window is made and read by every part that needs it; the program directory; the options; the
// find-attribute mask handed to the file-system workers; and the font metrics the layout uses.
// Everything here belongs to the main thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/pm/Paint.h"
#include "platform/pm/PmConnection.h"
#include "platform/pm/Types.h"

// A result page made on demand: whether it exists, its notebook page id and its list.
struct ResultPage {
    bool exists = false;
    ULONG pageId = 0;
    HWND list = NULLHANDLE;
};

// The other windows of the page "USER.INI" (its application list is in the page's ResultPage).
struct ProfilePageWindows {
    HWND keyList = NULLHANDLE;    // ID_KEY_LIST
    HWND valueList = NULLHANDLE;  // ID_VALUE_LIST
    HWND valueLabel = NULLHANDLE;
    HWND appLabel = NULLHANDLE;
    HWND keyLabel = NULLHANDLE;
};

struct WindowRegistry {
    HAB anchorBlock = 0;
    HMQ messageQueue = 0;
    HWND mainFrame = NULLHANDLE;
    HWND mainClient = NULLHANDLE;
    HWND helpInstance = NULLHANDLE;

    HWND notebook = NULLHANDLE;
    HWND mainPage = NULLHANDLE;
    HWND optionsPage1 = NULLHANDLE;
    HWND optionsPage2 = NULLHANDLE;
    ULONG mainPageId = 0;
    ULONG optionsPage1Id = 0;
    ULONG optionsPage2Id = 0;

    HWND statusLine1 = NULLHANDLE;
    HWND statusLine2 = NULLHANDLE;
    HWND saveButton = NULLHANDLE;    // IDB_SAVE_SYSTEM
    HWND findButton = NULLHANDLE;    // IDB_FIND_CHANGES
    HWND deleteButton = NULLHANDLE;  // IDB_DELETE_PROGRAM

    ResultPage filePage;           // "Dateisystem", list ID_FILE_LIST
    HWND fileCounts = NULLHANDLE;  // the line of counts above it, ID_FILE_COUNTS
    ResultPage configPage;         // "Config.Sys", list ID_CONFIG_LIST
    ResultPage profilePage;        // "USER.INI", application list ID_APP_LIST
    ProfilePageWindows profileWindows;
    ResultPage restorePage;         // "Wiederherstellen", list of runs ID_RUN_LIST
    HWND runContents = NULLHANDLE;  // ID_RUN_CONTENTS

    // The check box of each drive C: to Z: on options page 1, or none when it has none.
    std::array<HWND, 24> driveBoxes{};
};

struct ProgramState {
    // The main thread's anchor block and queue (windows.anchorBlock, windows.messageQueue), held
    // from start-up to shutdown.
    std::unique_ptr<PmConnection> connection;
    WindowRegistry windows;
    std::string programDirectory;
    Options options;
    ULONG findAttributeMask = 0;
    std::vector<std::string> backupRuns;  // the runs of the page "Wiederherstellen", in its order
    FONTMETRICS fontMetrics;
};

// The one program-wide state.
ProgramState& Program();
