// Message boxes through one replaceable presenter.
#include "platform/pm/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <cstdio>
#include <future>
#include <mutex>

#include "platform/pm/Controls.h"
#include "platform/pm/Text.h"
#include "platform/pm/detail/HandOff.h"
#include "platform/pm/detail/ThreadState.h"
#include "platform/pm/detail/Widgets.h"

namespace {

std::mutex presenterLock;
MessageBoxPresenter installed;

struct Button {
    std::string label;
    ULONG id;
};

// The buttons of the box in their order: the custom ones, or those of the style.
std::vector<Button> ButtonsOf(const MessageBoxRequest& request) {
    std::vector<Button> buttons;
    for (const MB2D& custom : request.buttons) {
        buttons.push_back(Button{custom.achText, custom.idButton});
    }
    if (!buttons.empty()) {
        return buttons;
    }
    switch (request.style & 0x000F) {
        case MB_OKCANCEL:
            buttons = {{"OK", MBID_OK}, {"Abbruch", MBID_CANCEL}};
            break;
        case MB_RETRYCANCEL:
            buttons = {{"Wiederholen", MBID_RETRY}, {"Abbruch", MBID_CANCEL}};
            break;
        case MB_ABORTRETRYIGNORE:
            buttons = {{"Abbrechen", MBID_ABORT},
                       {"Wiederholen", MBID_RETRY},
                       {"Ignorieren", MBID_IGNORE}};
            break;
        case MB_YESNO:
            buttons = {{"Ja", MBID_YES}, {"Nein", MBID_NO}};
            break;
        case MB_YESNOCANCEL:
            buttons = {{"Ja", MBID_YES}, {"Nein", MBID_NO}, {"Abbruch", MBID_CANCEL}};
            break;
        case MB_CANCEL:
            buttons = {{"Abbruch", MBID_CANCEL}};
            break;
        case MB_ENTER:
            buttons = {{"Eingabe", MBID_ENTER}};
            break;
        default:
            buttons = {{"OK", MBID_OK}};
            break;
    }
    if ((request.style & MB_HELP) != 0) {
        buttons.push_back(Button{"Hilfe", MBID_HELP});
    }
    return buttons;
}

// The index of the default button: the first custom one with BS_DEFAULT, else MB_DEFBUTTON*.
size_t DefaultIndex(const MessageBoxRequest& request, size_t buttonCount) {
    for (size_t i = 0; i < request.buttons.size(); ++i) {
        if ((static_cast<ULONG>(request.buttons[i].flStyle) & BS_DEFAULT) != 0) {
            return i;
        }
    }
    const size_t chosen = (request.style & MB_DEFBUTTON3) != 0   ? 2
                          : (request.style & MB_DEFBUTTON2) != 0 ? 1
                                                                 : 0;
    return chosen < buttonCount ? chosen : 0;
}

QMessageBox::Icon IconOf(ULONG style) {
    switch (style & 0x00F0) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        default:
            return QMessageBox::NoIcon;
    }
}

// The longest line a box shows: a plain-text box does not wrap, and a path of a few thousand
// characters would make it wider than the screen.
constexpr int kBoxLineWidth = 100;

// The most lines a box shows: a longer text (a list of hundreds of entries) would make it taller
// than the screen, its buttons out of reach; the box then shows the head of it and says how much
// is left out. The command-line presenter prints the whole text.
constexpr qsizetype kBoxLines = 30;

QString BoxText(const MessageBoxRequest& request) {
    const QString text = pm::WrappedLines(pm::ShownText(request.text), kBoxLineWidth);
    const QStringList lines = text.split(u'\n');
    if (lines.size() <= kBoxLines) {
        return text;
    }
    const qsizetype shown = kBoxLines - 2;
    return lines.first(shown).join(u'\n') +
           QStringLiteral("\n\n… und %1 weitere Zeilen").arg(lines.size() - shown);
}

// A message box sizes itself to its text and buttons, and gives its title only a little room
// more; under a window manager with a bold title font and three buttons the caption of a box with
// a short text was cut ("Lösc… atei :"). A spacer across the box's grid holds it as wide as the
// bold title plus the system menu and three buttons, each about two lines of text square.
void WidenToCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int width = metrics.horizontalAdvance(box.windowTitle()) + 4 * 2 * metrics.height();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// Shows the box on the GUI thread and waits for the user.
ULONG ShowQtBox(const MessageBoxRequest& request) {
    const pm::WindowPtr owner = pm::OwnWindow(request.owner);
    QWidget* parent = owner ? owner->widget->window() : nullptr;
    QMessageBox box(IconOf(request.style), pm::ShownText(request.caption), BoxText(request),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    const std::vector<Button> buttons = ButtonsOf(request);
    std::vector<QPushButton*> shown;
    for (const Button& button : buttons) {
        shown.push_back(box.addButton(pm::MnemonicText(button.label), QMessageBox::AcceptRole));
        if (button.id == MBID_CANCEL) {
            box.setEscapeButton(shown.back());
        }
    }
    box.setDefaultButton(shown[DefaultIndex(request, shown.size())]);
    WidenToCaption(box);
    const pm::NestedLoopScope nested;
    box.exec();
    for (size_t i = 0; i < shown.size(); ++i) {
        if (box.clickedButton() == shown[i]) {
            return buttons[i].id;
        }
    }
    return MBID_ERROR;
}

ULONG ShowDefault(const MessageBoxRequest& request) {
    QCoreApplication* application = QCoreApplication::instance();
    if (qobject_cast<QApplication*>(application) == nullptr) {
        return StderrPresenter()(request);
    }
    if (pm::OnGuiThread()) {
        return ShowQtBox(request);
    }
    // A worker's box: the GUI thread shows it while the worker waits for the answer.
    auto answer = std::make_shared<std::promise<ULONG>>();
    std::future<ULONG> chosen = answer->get_future();
    pm::RunQueued(application, [answer, request] { answer->set_value(ShowQtBox(request)); });
    try {
        return chosen.get();
    } catch (const std::future_error&) {
        return MBID_ERROR;  // the application went away before it showed the box
    }
}

ULONG Present(MessageBoxRequest request) {
    MessageBoxPresenter presenter;
    {
        std::lock_guard lock(presenterLock);
        presenter = installed;
    }
    return presenter ? presenter(request) : ShowDefault(request);
}

}  // namespace

MessageBoxPresenter WinSetMessageBoxPresenter(MessageBoxPresenter presenter) {
    std::lock_guard lock(presenterLock);
    std::swap(installed, presenter);
    return presenter;
}

MessageBoxPresenter StderrPresenter() {
    return [](const MessageBoxRequest& request) {
        static std::mutex outputLock;
        const std::string line =
            DisplayText(request.caption) + ": " + DisplayText(request.text) + "\n";
        {
            std::lock_guard lock(outputLock);
            std::fputs(line.c_str(), stderr);
        }
        const std::vector<Button> buttons = ButtonsOf(request);
        return buttons[DefaultIndex(request, buttons.size())].id;
    };
}

ULONG WinMessageBox(HWND parent, HWND owner, std::string_view text, std::string_view caption,
                    ULONG windowId, ULONG style) {
    return Present(MessageBoxRequest{
        parent, owner, std::string(text), std::string(caption), windowId, style, {}});
}

ULONG WinMessageBox2(HWND parent, HWND owner, std::string_view text, std::string_view caption,
                     ULONG windowId, ULONG style, const std::vector<MB2D>& buttons) {
    return Present(MessageBoxRequest{parent, owner, std::string(text), std::string(caption),
                                     windowId, style, buttons});
}
