/*
 * Only ERROR_DRIVE_LOCKED yields a null pointer, after the message box; any other result of
 * Acquire hands the object back, so a non-null pointer does not prove that the lock is held.
 */
#include "workflows/ActionLock.h"

#include "platform/pm/MessageBox.h"

namespace {

constexpr std::string_view kActionRunning =
    "Quorin führt für dieses Programmverzeichnis\n"
    "gerade eine andere Aktion aus (im Fenster\n"
    "oder mit quorin-cli). Bitte warten Sie, bis\n"
    "sie beendet ist, und versuchen Sie es erneut.";

}  // namespace

std::shared_ptr<FolderLock> LockForAction(HWND owner, std::string_view programDirectory) {
    auto lock = std::make_shared<FolderLock>();
    if (lock->Acquire(programDirectory) == ERROR_DRIVE_LOCKED) {
        WinMessageBox(HWND_DESKTOP, owner, kActionRunning, "Quorin Nuvel", 0, MB_OK | MB_ERROR);
        return nullptr;
    }
    return lock;
}
