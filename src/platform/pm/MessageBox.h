// Message boxes of the emulated Presentation Manager. Every box goes through one replaceable
// presenter: the GUI shows a Qt dialog (a worker's box is shown by the main thread while the
// worker waits); tests and the command-line tools install a presenter that records the box and
// answers from a script.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/pm/Types.h"

// Styles.
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_RETRYCANCEL = 0x0002;
constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_YESNOCANCEL = 0x0005;
constexpr ULONG MB_CANCEL = 0x0006;
constexpr ULONG MB_ENTER = 0x0007;
constexpr ULONG MB_ICONQUESTION = 0x0010;
constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
constexpr ULONG MB_ICONASTERISK = 0x0030;
constexpr ULONG MB_ICONHAND = 0x0040;
constexpr ULONG MB_QUERY = MB_ICONQUESTION;
constexpr ULONG MB_WARNING = MB_ICONEXCLAMATION;
constexpr ULONG MB_INFORMATION = MB_ICONASTERISK;
constexpr ULONG MB_ERROR = MB_ICONHAND;
constexpr ULONG MB_DEFBUTTON1 = 0x0000;
constexpr ULONG MB_DEFBUTTON2 = 0x0100;
constexpr ULONG MB_DEFBUTTON3 = 0x0200;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_SYSTEMMODAL = 0x1000;
constexpr ULONG MB_HELP = 0x2000;
constexpr ULONG MB_MOVEABLE = 0x4000;
constexpr ULONG MB_CUSTOMICON = 0x0080;

// Answers.
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ABORT = 3;
constexpr ULONG MBID_RETRY = 4;
constexpr ULONG MBID_IGNORE = 5;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_HELP = 8;
constexpr ULONG MBID_ENTER = 9;
constexpr ULONG MBID_ERROR = 0xFFFF;

// A custom button of WinMessageBox2: its text and the id it answers with.
struct MB2D {
    std::string achText;
    ULONG idButton = 0;
    LONG flStyle = 0;
};

// What a box asks; custom buttons are empty for WinMessageBox.
struct MessageBoxRequest {
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    std::string text;
    std::string caption;
    ULONG windowId = 0;
    ULONG style = 0;
    std::vector<MB2D> buttons;
};

// Shows the box and returns the id of the button chosen. Called on the thread that asked; may be
// called from several threads at once.
using MessageBoxPresenter = std::function<ULONG(const MessageBoxRequest&)>;

// Installs the presenter (an empty one restores the default); returns the one installed before.
// The default shows a Qt message box: caption, text, the icon and buttons of the style (or the
// custom buttons) with German labels, the default button from MB_DEFBUTTON* / BS_DEFAULT, Escape
// answering the cancel button if there is one. A worker's box is shown by the GUI thread while the
// worker waits. Without a Qt application, the default acts as StderrPresenter.
MessageBoxPresenter WinSetMessageBoxPresenter(MessageBoxPresenter presenter);

// For the command-line tools: prints "caption: text" on stderr and answers with the box's default
// button (MB_DEFBUTTON* of the style, or the first BS_DEFAULT custom button, else the first).
MessageBoxPresenter StderrPresenter();

// The id of the button chosen; MBID_ERROR when the presenter failed.
ULONG WinMessageBox(HWND parent, HWND owner, std::string_view text, std::string_view caption,
                    ULONG windowId, ULONG style);
ULONG WinMessageBox2(HWND parent, HWND owner, std::string_view text, std::string_view caption,
                     ULONG windowId, ULONG style, const std::vector<MB2D>& buttons);
