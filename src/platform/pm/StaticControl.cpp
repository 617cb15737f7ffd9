// Static controls: texts, group boxes, pictures, frames and rectangles.
#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include "platform/pm/Controls.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/GroupBox.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

// The low five bits of the style hold the kind of control; the bits above them are independent
// flags.
constexpr ULONG kStaticKinds = 0x001F;

Qt::Alignment TextAlignment(ULONG style) {
    // When several flags are set, centred wins over right, and below, vertically centred wins over
    // bottom. A style with none of them gives left and top.
    Qt::Alignment alignment = (style & DT_CENTER) != 0  ? Qt::AlignHCenter
                              : (style & DT_RIGHT) != 0 ? Qt::AlignRight
                                                        : Qt::AlignLeft;
    alignment |= (style & DT_VCENTER) != 0  ? Qt::AlignVCenter
                 : (style & DT_BOTTOM) != 0 ? Qt::AlignBottom
                                            : Qt::AlignTop;
    return alignment;
}

// "#302" names resource 302.
ULONG ResourceId(const std::string& text) {
    // strtoul stops at the first character that is no digit, so "#30x" gives 30 and "#x" gives 0.
    // A lone "#" or a text without it gives 0 too.
    return text.size() > 1 && text[0] == '#' ? std::strtoul(text.c_str() + 1, nullptr, 10) : 0;
}

QWidget* CreateShape(ULONG kind, QWidget* parent) {
    auto* shape = new QFrame(parent);
    const bool frame = kind == SS_FGNDFRAME || kind == SS_HALFTONEFRAME || kind == SS_BKGNDFRAME;
    // A frame and a rectangle of the same shade share a role, so their colours follow the palette
    // and are not fixed here.
    const QPalette::ColorRole role =
        kind == SS_FGNDFRAME || kind == SS_FGNDRECT           ? QPalette::WindowText
        : kind == SS_HALFTONEFRAME || kind == SS_HALFTONERECT ? QPalette::Mid
                                                              : QPalette::Window;
    if (frame) {
        shape->setFrameStyle(QFrame::Box | QFrame::Plain);
        shape->setForegroundRole(role);
    } else {
        // A QFrame does not paint its own background by default; without this the rectangle would
        // show whatever its parent paints.
        shape->setAutoFillBackground(true);
        shape->setBackgroundRole(role);
    }
    return shape;
}

}  // namespace

QPixmap StaticPicture(ULONG style, const std::string& text) {
    const ULONG kind = style & kStaticKinds;
    return kind == SS_BITMAP ? RegisteredBitmap(ResourceId(text))
           : kind == SS_ICON ? RegisteredIcon(ResourceId(text))
                             : QPixmap();
}

QWidget* CreateStatic(WindowRecord& window, QWidget* parent) {
    const ULONG kind = window.style & kStaticKinds;
    QWidget* widget = nullptr;
    if (kind == SS_GROUPBOX) {
        widget = new GroupBoxWidget(ShownText(window.text), parent);
        // WinSetWindowText calls this after it has stored the new text in the record. The cast
        // relies on the widget being the one made just above.
        window.showText = [](WindowRecord& record) {
            static_cast<GroupBoxWidget*>(record.widget)->SetTitle(ShownText(record.text));
        };
    } else if (kind == SS_BITMAP || kind == SS_ICON) {
        auto* picture = new QLabel(parent);
        picture->setPixmap(StaticPicture(window.style, window.text));
        picture->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        widget = picture;
    } else if (kind == SS_TEXT) {
        auto* label = new QLabel(ShownText(window.text), parent);
        // Without this QLabel guesses the format, and a text such as "<b>x</b>" would be shown as
        // markup instead of as typed.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(TextAlignment(window.style));
        label->setWordWrap((window.style & DT_WORDBREAK) != 0);
        window.showText = [](WindowRecord& record) {
            static_cast<QLabel*>(record.widget)->setText(ShownText(record.text));
        };
        widget = label;
    } else if (kind >= SS_FGNDRECT && kind <= SS_BKGNDFRAME) {
        // The range test relies on the rectangle and frame kinds having consecutive values.
        widget = CreateShape(kind, parent);
    } else {
        // WinCreateWindow takes a null widget as failure and returns NULLHANDLE.
        return nullptr;
    }
    // Done once the widget has its content, as the hint depends on it. WinCreateWindow filled in
    // the requested size before this call and places the window after it, so the size written here
    // is the one used.
    if ((window.style & SS_AUTOSIZE) != 0) {
        window.cx = widget->sizeHint().width();
        window.cy = widget->sizeHint().height();
    }
    return widget;
}

MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Static controls handle no message themselves, so even WM_CREATE gets the default null
    // result, which lets creation go on.
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
