// The frame of WinCreateStdWindow: a top-level widget holding the action bar and the client.
#include <QCloseEvent>
#include <QWidget>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

class FrameWidget : public QWidget {
  public:
    explicit FrameWidget(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

  protected:
    // Leads to the layout by way of WidgetResized, which sends WM_SIZE, which FrameProc answers
    // with LayOutFrame. A widget without a window record is left alone.
    void resizeEvent(QResizeEvent* /*event*/) override {
        if (const WindowPtr frame = WindowOfWidget(this)) {
            WidgetResized(*frame);
        }
    }

    void closeEvent(QCloseEvent* event) override {
        event->ignore();  // the client decides what closing means
        if (const WindowPtr frame = WindowOfWidget(this)) {
            // The procedure may destroy the frame while this handler runs; DeleteWidget then sees
            // the window busy and puts off the deletion until the handler has returned.
            BusyScope busy(*frame);
            CallWindowProc(*frame, WM_CLOSE, nullptr, nullptr);
        }
    }
};

Qt::WindowFlags FrameFlags(ULONG frameFlags) {
    // CustomizeWindowHint switches off Qt's default decorations, so the title bar, system menu and
    // size buttons appear only when their FCF_ flag asks for them.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
    if ((frameFlags & FCF_TITLEBAR) != 0) {
        flags |= Qt::WindowTitleHint;
    }
    if ((frameFlags & FCF_SYSMENU) != 0) {
        flags |= Qt::WindowSystemMenuHint;
    }
    if ((frameFlags & FCF_MINBUTTON) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((frameFlags & FCF_MAXBUTTON) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

WindowPtr FrameChild(const WindowRecord& frame, ULONG id) {
    return FindWindow(WinWindowFromID(frame.hwnd, id));
}

}  // namespace

QWidget* CreateFrameWidget(WindowRecord& window, ULONG frameFlags) {
    auto* widget = new FrameWidget(FrameFlags(frameFlags));  // deleted when its window is destroyed
    widget->setWindowTitle(ShownText(window.text));
    if ((frameFlags & FCF_ICON) != 0) {
        const QPixmap icon = RegisteredIcon(window.id);
        if (!icon.isNull()) {
            widget->setWindowIcon(icon);
        }
    }
    // Captures nothing and works on the record it is handed, so it holds no reference to this one.
    window.showText = [](WindowRecord& frame) {
        frame.widget->setWindowTitle(ShownText(frame.text));
    };
    return widget;
}

void LayOutFrame(WindowRecord& frame) {
    const LONG width = frame.widget->width();
    const LONG height = frame.widget->height();
    LONG menuHeight = 0;
    if (const WindowPtr menu = FrameChild(frame, FID_MENU)) {
        // Keeps WidgetResized from placing this child by its old coordinates; its place is decided
        // here alone.
        menu->placedByParent = true;
        // A menu whose height depends on its width may wrap onto more rows, so that height is
        // preferred to the size hint. It is capped at the frame's height, which keeps the client's
        // from going negative. In a 640 by 480 frame a menu 24 high goes to y = 456 and the client
        // gets 640 by 456.
        menuHeight = std::min<LONG>(menu->widget->heightForWidth(width) > 0
                                        ? menu->widget->heightForWidth(width)
                                        : menu->widget->sizeHint().height(),
                                    height);
        SetWindowGeometry(*menu, 0, height - menuHeight, width, menuHeight);
    }
    if (const WindowPtr client = FrameChild(frame, FID_CLIENT)) {
        client->placedByParent = true;
        SetWindowGeometry(*client, 0, 0, width, height - menuHeight);
    }
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_SIZE:
            if (const WindowPtr frame = FindWindow(hwnd)) {
                LayOutFrame(*frame);
            }
            return nullptr;
        case WM_CLOSE:
        case WM_COMMAND:
        case WM_CONTROL:
        case WM_HELP:
            // The client's answer becomes the frame's. A frame without a client falls through to
            // the default procedure.
            if (const HWND client = WinWindowFromID(hwnd, FID_CLIENT)) {
                return WinSendMsg(client, msg, mp1, mp2);
            }
            break;
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
