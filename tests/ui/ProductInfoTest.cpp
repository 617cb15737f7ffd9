// The product-information dialog: its contents, the whole logo, and OK and Escape both closing it.
#include <gtest/gtest.h>

#include "UiSession.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Dialog.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "ui/Main.h"
#include "ui/ProductInfo.h"
#include "ui/ProgramState.h"

namespace {

constexpr USHORT kEscape = 27;

class ProductInfoTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(session.Start(), 0); }

    // Loads the dialog, posts one message to it, runs it and returns its result.
    static ULONG RunWith(ULONG msg, MPARAM mp1, MPARAM mp2) {
        const HWND dialog = WinLoadDlg(HWND_DESKTOP, Program().windows.mainClient,
                                       ProductInfoDlgProc, 0, IDD_PRODUCT_INFO, nullptr);
        EXPECT_NE(dialog, NULLHANDLE);
        WinPostMsg(dialog, msg, mp1, mp2);
        const ULONG result = WinProcessDlg(dialog);
        WinDestroyWindow(dialog);
        return result;
    }

    UiSession session;
};

TEST_F(ProductInfoTest, OkAndEscapeBothCloseTheDialogWithOne) {
    EXPECT_EQ(RunWith(WM_COMMAND, MPFROM2SHORT(ID_INFO_OK, 0), nullptr), 1u);
    EXPECT_EQ(RunWith(WM_CHAR, MPFROM2SHORT(KC_CHAR, 0), MPFROM2SHORT(kEscape, 0)), 1u);
    // Anything else is the default dialog handling's: a command closes with its own id.
    EXPECT_EQ(RunWith(WM_COMMAND, MPFROM2SHORT(DID_CANCEL, 0), nullptr), DID_CANCEL);
}

TEST_F(ProductInfoTest, ShowsTheTitleTheLogoTheVersionAndTheOkButton) {
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, Program().windows.mainClient, ProductInfoDlgProc,
                                   0, IDD_PRODUCT_INFO, nullptr);
    ASSERT_NE(dialog, NULLHANDLE);
    EXPECT_EQ(WindowText(dialog), "Produktinformation");
    EXPECT_EQ(WindowText(WinWindowFromID(dialog, ID_INFO_VERSION)), "Version 0.99");
    EXPECT_EQ(WindowText(WinWindowFromID(dialog, ID_INFO_OK)), "OK");
    const HWND logo = WinWindowFromID(dialog, 0xFFFF);
    ASSERT_NE(logo, NULLHANDLE);
    EXPECT_EQ(WinQueryWindowULong(logo, QWL_STYLE) & 0xFFFF, SS_BITMAP);
    EXPECT_EQ(WindowText(logo), "#302");
    WinDestroyWindow(dialog);
}

TEST_F(ProductInfoTest, TheWholeLogoShowsAndTheOtherControlsKeepTheirPlaces) {
    constexpr LONG kLogoWidth = 335;  // pixels of bitmap 302
    constexpr LONG kLogoHeight = 224;
    const HWND dialog = WinLoadDlg(HWND_DESKTOP, Program().windows.mainClient, ProductInfoDlgProc,
                                   0, IDD_PRODUCT_INFO, nullptr);
    ASSERT_NE(dialog, NULLHANDLE);
    RECTL inside;
    WinQueryWindowRect(dialog, &inside);
    SWP logo;
    WinQueryWindowPos(WinWindowFromID(dialog, 0xFFFF), &logo);
    // The picture stands at the control's bottom left corner.
    EXPECT_LE(logo.y + kLogoHeight, inside.yTop);
    EXPECT_LE(logo.x + kLogoWidth, inside.xRight);

    POINTL button[2] = {{96, 3}, {40, 14}};  // the OK button's template place
    WinMapDlgPoints(dialog, button, 2, TRUE);
    SWP ok;
    WinQueryWindowPos(WinWindowFromID(dialog, ID_INFO_OK), &ok);
    EXPECT_EQ(ok.x, button[0].x);
    EXPECT_EQ(ok.y, button[0].y);
    WinDestroyWindow(dialog);
}

}  // namespace
