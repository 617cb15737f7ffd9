// The group box: its title stands on the frame's top line, as PM draws it, so that the box's
// contents below the title line are never crossed by the frame.
#include <QImage>
#include <QWidget>

#include "PmFixture.h"
#include "platform/pm/Controls.h"
#include "platform/pm/detail/GroupBox.h"
#include "platform/pm/detail/WindowRecord.h"

namespace {

class GroupBoxTest : public PmTest {};

TEST_F(GroupBoxTest, TitleStandsOnTheFrameLineAndNothingIsDrawnAboveIt) {
    const HWND window = MakeWindow(300, 200);
    const HWND group =
        MakeChild(window, WC_STATIC, "Status", WS_VISIBLE | SS_GROUPBOX, 10, 10, 240, 100, 7);
    QWidget* box = pm::FindWindow(group)->widget;
    const pm::GroupBoxParts parts =
        pm::LayOutGroupBox(box->size(), box->fontMetrics(), QStringLiteral("Status"));
    EXPECT_EQ(parts.title.top(), 0);
    EXPECT_GT(parts.frame.top(), parts.title.top());
    EXPECT_LT(parts.frame.top(), parts.title.bottom());
    EXPECT_EQ(parts.frame.bottom(), box->height() - 1);
    EXPECT_GE(parts.title.width(), box->fontMetrics().horizontalAdvance(QStringLiteral("Status")));

    const QImage shot = box->grab().toImage();
    const QRgb background = shot.pixel(box->width() / 2, box->height() / 2);
    const int line = parts.frame.top();
    // The frame: its top line left and right of the title, and its left edge from there down.
    EXPECT_NE(shot.pixel(2, line), background);
    EXPECT_NE(shot.pixel(box->width() - 8, line), background);
    EXPECT_NE(shot.pixel(0, line + 10), background);
    // Not behind the title's margin, and nothing of the frame above its top line.
    EXPECT_EQ(shot.pixel(parts.title.left() + 1, line), background);
    for (int y = 0; y < line; ++y) {
        EXPECT_EQ(shot.pixel(0, y), background) << "row " << y;
    }
    // The title itself is drawn.
    bool titleDrawn = false;
    for (int y = parts.title.top(); y <= parts.title.bottom(); ++y) {
        for (int x = parts.title.left(); x <= parts.title.right(); ++x) {
            titleDrawn = titleDrawn || shot.pixel(x, y) != background;
        }
    }
    EXPECT_TRUE(titleDrawn);
}

}  // namespace
