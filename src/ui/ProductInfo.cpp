/*
 * Runs the dialog by message: the OK button and the character 27 both dismiss it with result 1. A
 * command or key that matches neither leaves the switch and reaches the default dialog procedure.
 */
#include "ui/ProductInfo.h"

#include "platform/pm/Dialog.h"
#include "ui/Main.h"

namespace {

constexpr UCHAR kEscape = 27;

}  // namespace

MRESULT ProductInfoDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            return nullptr;  // focus as the platform sets it
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == ID_INFO_OK) {
                WinDismissDlg(dialog, 1);
                return nullptr;
            }
            break;
        case WM_CHAR:
            if (CHAR1FROMMP(mp2) == kEscape) {
                return MRFROMLONG(WinDismissDlg(dialog, 1));
            }
            break;
        default:
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
