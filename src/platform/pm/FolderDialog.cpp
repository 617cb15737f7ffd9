/*
 * Asks the user for a host folder, through the installed chooser when there is one and through a
 * Qt file dialog otherwise. The chooser is shared state behind a lock: one function swaps it, the
 * other copies it out and calls the copy.
 */
#include "platform/pm/FolderDialog.h"

#include <QApplication>
#include <QFileDialog>

#include <mutex>

#include "platform/pm/detail/Text.h"
#include "platform/pm/detail/ThreadState.h"
#include "platform/pm/detail/Widgets.h"

namespace {

std::mutex chooserLock;
FolderChooser installed;

// Qt's own dialog, not the desktop's: it takes a typed path the same on every desktop.
std::string ShowQtDialog(const FolderRequest& request) {
    // File dialogs are widgets and need a QApplication; with a plainer application object, or
    // none, the cast gives null.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return {};
    }
    const pm::WindowPtr owner = pm::OwnWindow(request.owner);
    QFileDialog dialog(owner ? owner->widget->window() : nullptr, pm::ShownText(request.title),
                       QString::fromStdString(request.start));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    const pm::NestedLoopScope nested;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front().toStdString();
}

}  // namespace

FolderChooser WinSetFolderChooser(FolderChooser chooser) {
    std::lock_guard lock(chooserLock);
    // After the swap the parameter holds the previous chooser, which the caller can reinstall
    // later.
    std::swap(installed, chooser);
    return chooser;
}

std::string WinChooseFolder(HWND owner, std::string_view title, std::string_view start) {
    FolderChooser chooser;
    {
        std::lock_guard lock(chooserLock);
        // Called outside the lock, so a chooser may itself call WinSetFolderChooser without a
        // deadlock.
        chooser = installed;
    }
    const FolderRequest request{owner, std::string(title), std::string(start)};
    return chooser ? chooser(request) : ShowQtDialog(request);
}
