#include "workflows/ActionLock.h"

#include "platform/pm/MessageBox.h"

namespace {

constexpr std::string_view kActionRunning =
    "Quorin führt für dieses Programmverzeichnis gerade eine andere Aktion aus\n"
    "(im Fenster oder mit quorin-cli). Bitte warten Sie, bis sie beendet ist,\n"
    "und versuchen Sie es dann erneut.";

}  // namespace

std::shared_ptr<FolderLock> LockForAction(HWND owner, std::string_view programDirectory) {
    auto lock = std::make_shared<FolderLock>();
    if (lock->Acquire(programDirectory) == ERROR_DRIVE_LOCKED) {
        WinMessageBox(HWND_DESKTOP, owner, kActionRunning, "Quorin Nuvel", 0, MB_OK | MB_ERROR);
        return nullptr;
    }
    return lock;
}
