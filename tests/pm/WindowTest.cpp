// Windows: PM coordinates over Qt's, creation and destruction, texts, painting and font metrics.
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include "PmFixture.h"
#include "platform/pm/Paint.h"
#include "platform/pm/detail/WindowRecord.h"

namespace {

// Looks the handle up in the platform's window records and yields null when there is none. The
// tests dereference the result directly, so they call this only for windows that still exist.
QWidget* WidgetOf(HWND hwnd) {
    const pm::WindowPtr window = pm::FindWindow(hwnd);
    return window ? window->widget : nullptr;
}

class WindowTest : public PmTest {};

// y and cy are PM coordinates, counted up from the parent's bottom edge, while qtY counts down
// from its top. For a parent of height H, qtY = H - y - cy, so {10, 20} in a height of 100 gives
// 100 - 10 - 20 = 70.
struct PlacementCase {
    LONG y, cy;
    int qtY;
};

TEST_F(WindowTest, ChildrenArePlacedFromTheParentsBottomEdge) {
    const PlacementCase cases[] = {{10, 20, 70}, {0, 100, 0}, {80, 20, 0}, {0, 10, 90}};
    const HWND parent = MakeWindow(200, 100);
    for (const PlacementCase& c : cases) {
        const HWND child = MakeChild(parent, kClass, "", WS_VISIBLE, 5, c.y, 50, c.cy, 2);
        EXPECT_EQ(WidgetOf(child)->geometry(), QRect(5, c.qtY, 50, c.cy)) << "y " << c.y;
        SWP position;
        ASSERT_TRUE(WinQueryWindowPos(child, &position));
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(position.cy, c.cy);
        WinDestroyWindow(child);
    }
}

TEST_F(WindowTest, ChildKeepsItsDistanceFromTheBottomWhenTheParentGrows) {
    const HWND parent = MakeWindow(200, 100);
    const HWND child = MakeChild(parent, kClass, "", WS_VISIBLE, 5, 10, 50, 20, 2);
    // SWP_SIZE alone applies only the new size; the position 0, 0 and HWND_TOP are ignored. The
    // child's PM y stays 10, so its Qt y must move from 100 - 10 - 20 = 70 to 150 - 10 - 20 = 120.
    ASSERT_TRUE(WinSetWindowPos(parent, HWND_TOP, 0, 0, 200, 150, SWP_SIZE));
    EXPECT_EQ(WidgetOf(child)->y(), 120);
    RECTL rect;
    ASSERT_TRUE(WinQueryWindowRect(parent, &rect));
    EXPECT_EQ(rect.yTop, 150);
    const std::vector<Received> sizes = ReceivedOf(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().hwnd, parent);
    // mp2 packs the new width in the low half and the height in the high half: 150 * 65536 + 200 =
    // 9830600.
    EXPECT_EQ(sizes.back().mp2, LONGFROMMP(MPFROM2SHORT(200, 150)));
}

TEST_F(WindowTest, CreateAndDestroySendTheirMessagesInPmOrder) {
    const HWND parent = MakeWindow();
    const HWND child = MakeChild(parent, kClass, "", 0, 0, 0, 10, 10, 2);
    // Only the parent is destroyed by hand; the child must go with it, and after it in the message
    // order.
    ASSERT_TRUE(WinDestroyWindow(parent));

    std::vector<std::pair<HWND, ULONG>> order;
    for (const Received& each : ReceivedMessages()) {
        if (each.msg == WM_CREATE || each.msg == WM_DESTROY) {
            order.emplace_back(each.hwnd, each.msg);
        }
    }
    const std::vector<std::pair<HWND, ULONG>> expected = {
        {parent, WM_CREATE}, {child, WM_CREATE}, {parent, WM_DESTROY}, {child, WM_DESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(WinIsWindow(hab_, parent));
    EXPECT_FALSE(WinIsWindow(hab_, child));
}

TEST_F(WindowTest, NonzeroCreateResultCancelsTheWindow) {
    Handle([](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        return msg == WM_CREATE ? MRFROMLONG(TRUE) : WinDefWindowProc(hwnd, msg, mp1, mp2);
    });
    const HWND hwnd =
        WinCreateWindow(HWND_DESKTOP, kClass, "", 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 3);
    EXPECT_EQ(hwnd, NULLHANDLE);
    ASSERT_EQ(ReceivedOf(WM_CREATE).size(), 1u);
    // WinCreateWindow returned no handle, so the one the procedure saw during WM_CREATE is the
    // only way to check that the window is gone.
    EXPECT_FALSE(WinIsWindow(hab_, ReceivedOf(WM_CREATE).front().hwnd));
}

TEST_F(WindowTest, WindowFromIdFindsTheChildAndQueryWindowItsRelations) {
    const HWND parent = MakeWindow();
    const HWND owner = MakeWindow();
    const HWND child = WinCreateWindow(parent, kClass, "", 0, 0, 0, 10, 10, owner, HWND_TOP, 1234);
    EXPECT_EQ(WinWindowFromID(parent, 1234), child);
    EXPECT_EQ(WinWindowFromID(parent, 99), NULLHANDLE);
    EXPECT_EQ(WinQueryWindow(child, QW_PARENT), parent);
    EXPECT_EQ(WinQueryWindow(child, QW_OWNER), owner);
    EXPECT_EQ(WinQueryWindowUShort(child, QWS_ID), 1234);
    EXPECT_EQ(WinQueryAnchorBlock(child), hab_);
}

TEST_F(WindowTest, WindowTextKeepsItsBytesAndIsCutOnlyBetweenCharacters) {
    const HWND hwnd = MakeWindow();
    const std::string cp850 = "gel\x94scht";  // 'ö' in code page 850
    // A lone 0x94 is not valid UTF-8, yet the title must show 'ö', while the query gives back the
    // stored bytes unchanged.
    ASSERT_TRUE(WinSetWindowText(hwnd, cp850));
    EXPECT_EQ(WinQueryWindowText(hwnd), cp850);
    EXPECT_EQ(WidgetOf(hwnd)->windowTitle(), QStringLiteral("gelöscht"));

    ASSERT_TRUE(WinSetWindowText(hwnd, "Größe"));  // UTF-8: 'ö' is two bytes
    char buffer[4];
    // Four bytes leave room for three and the closing zero. The third would be the first half of
    // 'ö', so the cut moves back to 2.
    EXPECT_EQ(WinQueryWindowText(hwnd, sizeof buffer, buffer), 2);  // "Gr", not half an 'ö'
    EXPECT_STREQ(buffer, "Gr");
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 7);
}

TEST_F(WindowTest, UpdateSwitchedOffCountsAsHiddenUntilShownAgain) {
    const HWND parent = MakeWindow();
    // A child counts as visible only when its parent is visible too, so the parent is shown first.
    WinShowWindow(parent, TRUE);
    const HWND child = MakeChild(parent, kClass, "", WS_VISIBLE, 0, 0, 10, 10, 2);
    ASSERT_TRUE(WinIsWindowVisible(child));
    WinEnableWindowUpdate(child, FALSE);
    EXPECT_FALSE(WinIsWindowVisible(child));
    WinShowWindow(child, TRUE);
    EXPECT_TRUE(WinIsWindowVisible(child));
    EXPECT_TRUE(WidgetOf(child)->updatesEnabled());
}

TEST_F(WindowTest, FontMetricsAreQtsMetricsOfTheWindowsFont) {
    const HWND hwnd = MakeWindow();
    const char font[] = "12.Helv";
    // sizeof includes the closing zero, so 8 bytes are passed for "12.Helv"; the number before the
    // dot is the point size.
    ASSERT_TRUE(WinSetPresParam(hwnd, PP_FONTNAMESIZE, sizeof font, font));
    EXPECT_EQ(WidgetOf(hwnd)->font().pointSize(), 12);
    const HPS hps = WinGetPS(hwnd);
    FONTMETRICS metrics;
    ASSERT_TRUE(GpiQueryFontMetrics(hps, sizeof metrics, &metrics));
    WinReleasePS(hps);

    // The widget is passed as the paint device so that both sides measure at the same resolution.
    const QFontMetrics qt(WidgetOf(hwnd)->font(), WidgetOf(hwnd));
    EXPECT_EQ(metrics.lAveCharWidth, qt.averageCharWidth());
    EXPECT_EQ(metrics.lMaxAscender, qt.ascent());
    EXPECT_EQ(metrics.lMaxDescender, qt.descent());
    EXPECT_EQ(metrics.lMaxBaselineExt, qt.ascent() + qt.descent());
    EXPECT_EQ(metrics.lMaxCharInc, qt.maxWidth());
    EXPECT_EQ(metrics.lEmInc, qt.horizontalAdvance(QLatin1Char('M')));
    EXPECT_EQ(metrics.lExternalLeading, qt.leading());
    // The em height is only checked to be positive; the internal leading must then be what it
    // leaves of ascent plus descent.
    EXPECT_GT(metrics.lEmHeight, 0);
    EXPECT_EQ(metrics.lInternalLeading, metrics.lMaxBaselineExt - metrics.lEmHeight);
}

TEST_F(WindowTest, UnknownPresentationParametersAreRefused) {
    const HWND hwnd = MakeWindow();
    const char badFont[] = "Helv";
    const LONG unknownColor = 99;
    EXPECT_FALSE(WinSetPresParam(hwnd, PP_FONTNAMESIZE, sizeof badFont, badFont));
    EXPECT_FALSE(
        WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof unknownColor, &unknownColor));
}

// What the window shows after painting: the procedure fills with red, or lets the platform
// erase the background in the window's background colour.
struct PaintCase {
    // Becomes the suffix of the test's name, so it has to be unique and free of spaces.
    const char* name;
    bool fillInPaint;
    QRgb expected;
};

class PaintTest : public WindowTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintTest, PaintShowsWhatTheProcedureDrew) {
    // Static so that the lambda can read it without a capture. It is assigned separately because
    // an initializer would run for the first case only, and the second would still see that value.
    static bool fill;
    fill = GetParam().fillInPaint;
    Handle([](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_ERASEBACKGROUND) {
            return MRFROMLONG(TRUE);
        }
        if (msg == WM_PAINT) {
            RECTL update;
            const HPS hps = WinBeginPaint(hwnd, 0, &update);
            RECTL whole;
            WinQueryWindowRect(hwnd, &whole);
            if (fill) {
                WinFillRect(hps, &whole, CLR_RED);
            }
            WinEndPaint(hps);
            return MRFROMLONG(0);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    });
    const HWND hwnd = MakeWindow(40, 30);
    const LONG paleGray = CLR_PALEGRAY;
    WinSetPresParam(hwnd, PP_BACKGROUNDCOLORINDEX, sizeof paleGray, &paleGray);
    WinShowWindow(hwnd, TRUE);
    // grab() renders the widget at once, so WM_PAINT is handled here without running an event
    // loop.
    const QImage shown = WidgetOf(hwnd)->grab().toImage();
    // This is the middle of the 40 by 30 window. The mask drops the alpha byte, which the expected
    // values leave at zero.
    EXPECT_EQ(shown.pixel(20, 15) & 0xFFFFFF, GetParam().expected & 0xFFFFFF);
    EXPECT_FALSE(ReceivedOf(WM_PAINT).empty());
}

INSTANTIATE_TEST_SUITE_P(Painting, PaintTest,
                         ::testing::Values(PaintCase{"FillRect", true, 0xFF0000},
                                           PaintCase{"EraseBackground", false, 0xCCCCCC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, FillRectOutsidePaintingFails) {
    const HWND hwnd = MakeWindow();
    // No WM_PAINT is being handled here, and in this state the fill has to report failure. The
    // null pointer means that the update rectangle is not wanted.
    const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    const RECTL rect{0, 0, 10, 10};
    EXPECT_FALSE(WinFillRect(hps, &rect, CLR_RED));
    WinEndPaint(hps);
}

}  // namespace
