// Push-buttons and check boxes.
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/Widgets.h"

namespace pm {
namespace {

void ShowButtonText(WindowRecord& window) {
    static_cast<QAbstractButton*>(window.widget)->setText(MnemonicText(window.text));
}

// A click by the user or BM_CLICK: a push-button posts its command, a check box (toggled by Qt;
// a plain check box is set back, its owner decides) sends BN_CLICKED.
void Clicked(HWND hwnd) {
    const WindowPtr window = FindWindow(hwnd);
    if (!window || window->owner == NULLHANDLE) {
        return;
    }
    BusyScope busy(*window);
    const ULONG kind = window->style & BS_PRIMARYSTYLES;
    if (kind == BS_PUSHBUTTON) {
        WinPostMsg(window->owner, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(window->id)),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
        return;
    }
    if (kind == BS_CHECKBOX) {
        auto* box = static_cast<QCheckBox*>(window->widget);
        const QSignalBlocker quiet(box);
        box->setChecked(!box->isChecked());
    }
    WinSendMsg(window->owner, WM_CONTROL, MPFROM2SHORT(static_cast<USHORT>(window->id), BN_CLICKED),
               MPFROMLONG(static_cast<ULONG>(hwnd)));
}

// Enter presses the push-button that has the focus, as the space bar does; in a dialog it goes
// to the dialog procedure, which presses the default button.
class PushButton : public QPushButton {
  public:
    explicit PushButton(QWidget* parent) : QPushButton(parent) {
        setAutoDefault(false);  // no Qt default-button handling besides ours
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && event->modifiers() == Qt::NoModifier && window()->windowType() != Qt::Dialog) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

QWidget* CreateButton(WindowRecord& window, QWidget* parent) {
    const ULONG kind = window.style & BS_PRIMARYSTYLES;
    QAbstractButton* button = nullptr;
    if (kind == BS_PUSHBUTTON) {
        button = new PushButton(parent);
    } else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        button = new QCheckBox(parent);
    } else {
        return nullptr;
    }
    button->setText(MnemonicText(window.text));
    if ((window.style & BS_NOPOINTERFOCUS) != 0) {
        button->setFocusPolicy(Qt::TabFocus);
    }
    window.showText = ShowButtonText;
    QObject::connect(button, &QAbstractButton::clicked, button, [button] {
        if (const WindowPtr record = WindowOfWidget(button)) {
            Clicked(record->hwnd);
        }
    });
    if ((window.style & BS_AUTOSIZE) != 0) {
        window.cx = button->sizeHint().width();
        window.cy = button->sizeHint().height();
    }
    return button;
}

MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return nullptr;
    }
    auto* button = static_cast<QAbstractButton*>(window->widget);
    switch (msg) {
        case BM_CLICK:
            button->click();
            return nullptr;
        case BM_QUERYCHECK:
            return MRFROMSHORT(button->isChecked() ? 1 : 0);
        case BM_SETCHECK: {
            const bool before = button->isChecked();
            const QSignalBlocker quiet(button);
            button->setChecked(SHORT1FROMMP(mp1) != 0);
            return MRFROMSHORT(before ? 1 : 0);
        }
        case BM_SETDEFAULT:
            window->style =
                SHORT1FROMMP(mp1) != 0 ? window->style | BS_DEFAULT : window->style & ~BS_DEFAULT;
            return MRFROMLONG(TRUE);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
