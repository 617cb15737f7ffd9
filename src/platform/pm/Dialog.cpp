// Modal dialogs from registered templates.
#include "platform/pm/Dialog.h"

#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <map>
#include <mutex>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/ThreadState.h"
#include "platform/pm/detail/Widgets.h"

using namespace pm;

namespace {

// Held just for a map insert or a lookup with its copy, so no window is created and no dialog
// procedure runs under it.
std::mutex templatesLock;
std::map<ULONG, DLGTEMPLATE> templates;

// Dialog units of the widget's font: a quarter of the average character width across, an eighth
// of the character height up.
QPoint ToPixels(const QWidget& dialog, LONG x, LONG y) {
    // Multiplies before dividing so that only the end result is truncated: with an average width
    // of 7 and a height of 16, 10 units across give 70 / 4 = 17 pixels and 10 units up give 160 /
    // 8 = 20. The y still counts upwards; the flip to Qt's direction happens when the control is
    // placed.
    const QFontMetrics metrics(dialog.font());
    return QPoint(x * metrics.averageCharWidth() / 4, y * metrics.height() / 8);
}

// Centres the dialog over its owner's window, else over the screen.
void Centre(QWidget& dialog, HWND owner) {
    const WindowPtr ownerWindow = FindWindow(owner);
    QRect area;
    if (ownerWindow && ownerWindow->widget != nullptr) {
        // The owner may be a control inside a window, hence window(), whose geometry is in screen
        // coordinates as the dialog's move needs. A 300 by 200 dialog over an owner at (100, 100)
        // of 500 by 400 lands at (200, 200).
        area = ownerWindow->widget->window()->geometry();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    QRect placed(QPoint(0, 0), dialog.size());
    placed.moveCenter(area.center());
    dialog.move(placed.topLeft());
}

// Pictures keep their size in pixels while dialog units follow the font: with a smaller font than
// the one a template was laid out for, a picture would stand out over the dialog's top or right
// edge and be cut. The dialog is made large enough to show every picture of its template whole;
// its controls keep their distance from its bottom left corner.
QSize RoomForPictures(const DLGTEMPLATE& form, const QWidget& dialog, QSize size) {
    for (const DLGTITEM& item : form.items) {
        if (item.className != WC_STATIC) {
            continue;
        }
        const QPixmap picture = StaticPicture(item.style, item.text);
        if (!picture.isNull()) {
            const QPoint at = ToPixels(dialog, item.x, item.y);
            // expandedTo takes the larger value per direction, so the size can grow but not
            // shrink. A 100 by 50 picture at (20, 10) in a 110 by 80 dialog needs 120 by 60, which
            // makes the dialog 120 by 80.
            size = size.expandedTo(QSize(at.x(), at.y()) + picture.size());
        }
    }
    return size;
}

// The first child that is an enabled push-button with BS_DEFAULT, or NULLHANDLE. BS_PRIMARYSTYLES
// masks out the button's kind, so BS_DEFAULT on another kind of button does not count.
HWND DefaultButton(const WindowRecord& dialog) {
    for (const HWND child : dialog.children) {
        const WindowPtr button = FindWindow(child);
        if (button && button->className == WC_BUTTON &&
            (button->style & BS_PRIMARYSTYLES) == BS_PUSHBUTTON &&
            (button->style & BS_DEFAULT) != 0 && button->widget->isEnabled()) {
            return child;
        }
    }
    return NULLHANDLE;
}

}  // namespace

void WinRegisterDialog(ULONG id, DLGTEMPLATE dialogTemplate) {
    std::lock_guard lock(templatesLock);
    // A second registration under the same id replaces the first; dialogs already loaded worked
    // from their own copy.
    templates[id] = std::move(dialogTemplate);
}

HWND WinLoadDlg(HWND parent, HWND owner, PFNWP dialogProc, HMODULE /*module*/, ULONG id,
                void* createParams) {
    DLGTEMPLATE form;
    {
        std::lock_guard lock(templatesLock);
        const auto found = templates.find(id);
        if (found == templates.end()) {
            return NULLHANDLE;
        }
        // Copied so that the lock is released before windows are made: a dialog procedure may load
        // another dialog during WM_INITDLG, and locking this mutex twice on one thread would hang.
        form = found->second;
    }
    const std::shared_ptr<MessageQueue> queue = CurrentQueue();
    // Checked before anything is created, so a failure here leaves nothing to clean up.
    if (!queue || !OnGuiThread() || dialogProc == nullptr) {
        return NULLHANDLE;
    }
    auto dialog = std::make_shared<WindowRecord>();
    dialog->parent = parent;
    dialog->owner = owner;
    dialog->id = form.id;
    // The dialog stays hidden while it is being built; WinProcessDlg shows it.
    dialog->style = form.style & ~WS_VISIBLE;
    dialog->className = std::string(WC_FRAME);
    dialog->text = form.title;
    dialog->hab = queue->AnchorBlock();
    dialog->queue = queue;
    dialog->proc = dialogProc;
    dialog->widget = CreateDialogWidget(*dialog);
    const HWND hwnd = EnterWindow(dialog, HWND_TOP);
    TagWidget(dialog->widget, hwnd);
    // WidgetResized sends WM_SIZE only to windows with this flag set.
    dialog->created = true;
    // Must come before the first ToPixels, which measures the widget's current font; set later,
    // the dialog and its controls would be sized for the wrong one. The length counts the
    // terminating zero.
    if (!form.font.empty()) {
        WinSetPresParam(hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(form.font.size() + 1),
                        form.font.c_str());
    }
    const QPoint extent = ToPixels(*dialog->widget, form.cx, form.cy);
    const QSize size = RoomForPictures(form, *dialog->widget, QSize(extent.x(), extent.y()));
    dialog->cx = size.width();
    dialog->cy = size.height();
    dialog->widget->resize(size);
    Centre(*dialog->widget, owner);

    HWND focus = NULLHANDLE;
    for (const DLGTITEM& item : form.items) {
        const QPoint at = ToPixels(*dialog->widget, item.x, item.y);
        const QPoint extent = ToPixels(*dialog->widget, item.cx, item.cy);
        const HWND control =
            WinCreateWindow(hwnd, item.className, item.text, item.style, at.x(), at.y(), extent.x(),
                            extent.y(), hwnd, HWND_BOTTOM, item.id);
        // The first control with WS_TABSTOP that was really created gets the focus: a failed
        // creation leaves focus at NULLHANDLE, so the next tab stop is tried.
        if (focus == NULLHANDLE && (item.style & WS_TABSTOP) != 0) {
            focus = control;
        }
    }
    // Sent once all controls exist, so the procedure can fill them in. A null answer accepts the
    // proposed focus; any other answer leaves the focus as the procedure set it.
    if (CallWindowProc(*dialog, WM_INITDLG, MPFROMLONG(static_cast<ULONG>(focus)), createParams) ==
            nullptr &&
        focus != NULLHANDLE) {
        WinSetFocus(HWND_DESKTOP, focus);
    }
    return hwnd;
}

ULONG WinProcessDlg(HWND hwnd) {
    const WindowPtr dialog = OwnWindow(hwnd);
    if (!dialog) {
        return DID_ERROR;
    }
    // The procedure may have dismissed the dialog already, during WM_INITDLG for instance. Then no
    // loop is entered, as nothing would end it, and the stored result is returned at once.
    if (!dialog->dismissed) {
        QEventLoop loop;
        // Refers to the local loop, so it has to be cleared once exec returns; a later
        // WinDismissDlg would otherwise call into a loop that is gone.
        dialog->endDialogLoop = [&loop] { loop.quit(); };
        // Qt applies a change of modality only when the widget is next shown, so this precedes
        // show.
        dialog->widget->setWindowModality(Qt::ApplicationModal);
        dialog->widget->show();
        dialog->widget->raise();
        dialog->widget->activateWindow();
        const NestedLoopScope nested;
        loop.exec();
        dialog->endDialogLoop = nullptr;
    }
    return dialog->dialogResult;
}

BOOL WinDismissDlg(HWND hwnd, ULONG result) {
    const WindowPtr dialog = OwnWindow(hwnd);
    if (!dialog) {
        return FALSE;
    }
    // The result is stored before the loop is told to quit, since WinProcessDlg reads it as soon
    // as exec returns. The window is only hidden here: destroying it is left to whoever loaded it.
    dialog->dismissed = true;
    dialog->dialogResult = result;
    dialog->widget->hide();
    if (dialog->endDialogLoop) {
        dialog->endDialogLoop();
    }
    return TRUE;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP dialogProc, HMODULE module, ULONG id,
                void* createParams) {
    const HWND dialog = WinLoadDlg(parent, owner, dialogProc, module, id, createParams);
    if (dialog == NULLHANDLE) {
        return DID_ERROR;
    }
    const ULONG result = WinProcessDlg(dialog);
    WinDestroyWindow(dialog);
    return result;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const WindowPtr dialog = OwnWindow(hwnd);
    if (!dialog) {
        return nullptr;
    }
    switch (msg) {
        case WM_CHAR: {
            // Key releases and keys without a virtual key code are reported as unused, so a press
            // and its release act once.
            if ((SHORT1FROMMP(mp1) & KC_KEYUP) != 0 || (SHORT1FROMMP(mp1) & KC_VIRTUALKEY) == 0) {
                return MRFROMLONG(FALSE);
            }
            const USHORT key = SHORT2FROMMP(mp2);
            if (key == VK_ESC) {
                // Posted rather than dismissed directly: the command goes through the dialog's own
                // procedure, which can handle or refuse DID_CANCEL before it gets back here as
                // WM_COMMAND.
                WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                           MPFROM2SHORT(CMDSRC_OTHER, FALSE));
                return MRFROMLONG(TRUE);
            }
            const HWND button = DefaultButton(*dialog);
            // Without an enabled default button Enter counts as unused and the answer is FALSE.
            if ((key == VK_NEWLINE || key == VK_ENTER) && button != NULLHANDLE) {
                WinSendMsg(button, BM_CLICK, nullptr, nullptr);
                return MRFROMLONG(TRUE);
            }
            return MRFROMLONG(FALSE);
        }
        case WM_COMMAND:
            // The command's id becomes the result: a push-button with id 1 makes WinDlgBox return
            // DID_OK.
            WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
            return nullptr;
        case WM_CLOSE:
            WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                       MPFROM2SHORT(CMDSRC_OTHER, FALSE));
            return nullptr;
        default:
            return nullptr;
    }
}

BOOL WinMapDlgPoints(HWND hwnd, POINTL* points, ULONG count, BOOL toPixels) {
    const WindowPtr dialog = OwnWindow(hwnd);
    if (!dialog || points == nullptr) {
        return FALSE;
    }
    const QFontMetrics metrics(dialog->widget->font());
    // At least 1, because both are divisors on the way back to units. Both directions truncate, so
    // a round trip can lose a unit: at width 7, 10 units become 17 pixels, and 17 * 4 / 7 gives 9.
    const LONG width = std::max(metrics.averageCharWidth(), 1);
    const LONG height = std::max(metrics.height(), 1);
    for (ULONG i = 0; i < count; ++i) {
        POINTL& point = points[i];
        point = toPixels ? POINTL{point.x * width / 4, point.y * height / 8}
                         : POINTL{point.x * 4 / width, point.y * 8 / height};
    }
    return TRUE;
}
