// The widgets of program classes and of dialogs: Qt events become the procedure's messages.
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "platform/pm/Window.h"
#include "platform/pm/detail/Paint.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

struct CharMessage {
    MPARAM mp1;
    MPARAM mp2;
};

// WM_CHAR's parameters for a key: flags, repeat count 1 and scan code; character and virtual key.
CharMessage CharFromKey(const QKeyEvent& key) {
    USHORT character = 0;
    USHORT virtualKey = 0;
    switch (key.key()) {
        case Qt::Key_Escape:
            character = 27;
            virtualKey = VK_ESC;
            break;
        case Qt::Key_Return:
            character = 13;
            virtualKey = VK_NEWLINE;
            break;
        case Qt::Key_Enter:
            character = 13;
            virtualKey = VK_ENTER;
            break;
        case Qt::Key_Tab:
            character = 9;
            virtualKey = VK_TAB;
            break;
        case Qt::Key_Backspace:
            character = 8;
            virtualKey = VK_BACKSPACE;
            break;
        case Qt::Key_Space:
            character = 32;
            virtualKey = VK_SPACE;
            break;
        case Qt::Key_F1:
            virtualKey = VK_F1;
            break;
        default:
            if (!key.text().isEmpty() && key.text().front().unicode() < 0x100) {
                character = key.text().front().unicode();
            }
            break;
    }
    USHORT flags = KC_SCANCODE;
    flags |= character != 0 ? KC_CHAR : 0;
    flags |= virtualKey != 0 ? KC_VIRTUALKEY : 0;
    flags |= (key.modifiers() & Qt::ShiftModifier) != 0 ? KC_SHIFT : 0;
    flags |= (key.modifiers() & Qt::ControlModifier) != 0 ? KC_CTRL : 0;
    flags |= (key.modifiers() & Qt::AltModifier) != 0 ? KC_ALT : 0;
    const auto scanCode = static_cast<USHORT>((key.nativeScanCode() & 0xFF) << 8 | 1);
    return CharMessage{MPFROM2SHORT(flags, scanCode), MPFROM2SHORT(character, virtualKey)};
}

class ClassWidget : public QWidget {
  public:
    ClassWidget(QWidget* parent, bool dialog)
        : QWidget(parent, dialog ? Qt::Dialog : Qt::Widget), dialog_(dialog) {
        setAutoFillBackground(dialog);
        // Focus by click or WinSetFocus, not by Tab: Tab goes from control to control, and a
        // window that draws no focus mark would be a stop where the focus seems lost. Keys its
        // controls leave unused still come to it from them.
        setFocusPolicy(Qt::ClickFocus);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        const WindowPtr window = WindowOfWidget(this);
        if (!window || dialog_) {
            return;
        }
        BusyScope busy(*window);
        const QRect area = event->rect();
        RECTL update{area.left(), height() - area.bottom() - 1, area.right() + 1,
                     height() - area.top()};
        if (CallWindowProc(*window, WM_ERASEBACKGROUND, nullptr, &update) != nullptr) {
            QPainter(this).fillRect(area, palette().window());
        }
        PaintScope paint(window->hwnd, this, area);
        CallWindowProc(*window, WM_PAINT, nullptr, nullptr);
    }

    void resizeEvent(QResizeEvent* /*event*/) override {
        if (const WindowPtr window = WindowOfWidget(this)) {
            WidgetResized(*window);
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        const WindowPtr window = WindowOfWidget(this);
        if (!window) {
            event->ignore();
            return;
        }
        BusyScope busy(*window);
        const CharMessage message = CharFromKey(*event);
        if (CallWindowProc(*window, WM_CHAR, message.mp1, message.mp2) == nullptr) {
            event->ignore();  // not used: the parent widget gets the key
        }
    }

    void closeEvent(QCloseEvent* event) override {
        event->ignore();  // the procedure decides: WM_CLOSE
        if (const WindowPtr window = WindowOfWidget(this)) {
            BusyScope busy(*window);
            CallWindowProc(*window, WM_CLOSE, nullptr, nullptr);
        }
    }

  private:
    const bool dialog_;
};

}  // namespace

void ShowTitle(WindowRecord& window) {
    window.widget->setWindowTitle(ShownText(window.text));
}

QWidget* CreateClassWidget(WindowRecord& window, QWidget* parent) {
    auto* widget = new ClassWidget(parent, false);
    if (parent == nullptr) {  // a top-level window shows its text as title
        widget->setWindowTitle(ShownText(window.text));
        window.showText = ShowTitle;
    }
    return widget;  // owned by the Qt parent, or deleted when its window is destroyed
}

QWidget* CreateDialogWidget(WindowRecord& window) {
    auto* widget = new ClassWidget(nullptr, true);  // deleted when its window is destroyed
    widget->setWindowTitle(ShownText(window.text));
    window.showText = ShowTitle;
    return widget;
}

}  // namespace pm
