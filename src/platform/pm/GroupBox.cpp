/*
 * Computes where a titled frame and its caption go, and paints them. The layout is worked out
 * afresh from size, font and title on each paint, so a new title needs nothing but a repaint.
 * Painting order matters: the caption comes last, on a patch of background colour that interrupts
 * the frame line already drawn.
 */
#include "platform/pm/detail/GroupBox.h"

#include <QPainter>
#include <algorithm>

namespace pm {
namespace {

constexpr int kTitleGap = 2;  // room between the title and the frame line on either side

}  // namespace

GroupBoxParts LayOutGroupBox(const QSize& size, const QFontMetrics& metrics, const QString& title) {
    const int lineMiddle = metrics.height() / 2;
    GroupBoxParts parts;
    parts.frame = QRect(0, lineMiddle, size.width(), std::max(0, size.height() - lineMiddle));
    if (!title.isEmpty()) {
        const int indent = metrics.averageCharWidth();
        // A long title is cut so that an indent stays free on both sides: width 100 with indent 7
        // leaves at most 86. Below two indents the width is 0, and paintEvent skips the empty
        // rectangle.
        const int width = std::min(metrics.horizontalAdvance(title) + 2 * kTitleGap,
                                   std::max(0, size.width() - 2 * indent));
        parts.title = QRect(indent, 0, width, metrics.height());
    }
    return parts;
}

GroupBoxWidget::GroupBoxWidget(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title) {}

void GroupBoxWidget::SetTitle(const QString& title) {
    title_ = title;
    update();
}

void GroupBoxWidget::paintEvent(QPaintEvent* /*event*/) {
    const GroupBoxParts parts = LayOutGroupBox(size(), fontMetrics(), title_);
    QPainter painter(this);
    // An etched frame: a dark line with a light one inside it.
    const QRect outer = parts.frame.adjusted(0, 0, -2, -2);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(outer);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(outer.translated(1, 1));
    if (!parts.title.isEmpty()) {
        painter.fillRect(parts.title, palette().color(backgroundRole()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(parts.title, Qt::AlignCenter, title_);
    }
}

}  // namespace pm
