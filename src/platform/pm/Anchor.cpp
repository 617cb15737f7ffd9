// Anchor blocks, queues and the Qt application's lifetime.
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/SessionWatch.h"
#include "platform/pm/detail/ThreadState.h"
#include "platform/pm/detail/WindowRecord.h"

namespace pm {
namespace {

std::atomic<std::uintptr_t> nextHandle{0x10};
std::mutex queuesLock;
// Weak references, so this table never keeps a queue alive: the owning reference is the one in the
// thread's state.
std::map<HMQ, std::weak_ptr<MessageQueue>> queues;

// The application made by WinInitialize, if it made one; Qt wants argc and argv to outlive it.
int applicationArgc = 1;
char applicationName[] = "quorin";
char* applicationArgv[] = {applicationName, nullptr};
std::unique_ptr<QApplication> ownedApplication;

// Without XDG_RUNTIME_DIR (a root shell, a CI job) Qt warns on standard error and falls back to
// a private folder in the temp dir. Naming that folder first keeps standard error to the
// program's own messages.
void ProvideRuntimeDirectory() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        return;
    }
    const QString folder = QDir::tempPath() + "/runtime-" + QString::number(getuid());
    QDir().mkpath(folder);
    // Owner-only access, since Qt also warns about a runtime folder that is open to others.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

// On Linux the main thread's id equals the process id, so this works before any Qt object exists.
bool OnProcessMainThread() {
    return syscall(SYS_gettid) == getpid();
}

// The handle is read first because the reset drops the thread's reference. Close comes before
// that, as another thread may still hold the queue through FindQueue.
void CloseQueue(ThreadState& thread) {
    const HMQ hmq = thread.queue->Handle();
    thread.queue->Close();
    thread.queue.reset();
    thread.queueUses = 0;
    std::lock_guard lock(queuesLock);
    queues.erase(hmq);
}

}  // namespace

ThreadState& CurrentThread() {
    thread_local ThreadState state;
    return state;
}

HAB CurrentAnchorBlock() {
    return CurrentThread().hab;
}
std::shared_ptr<MessageQueue> CurrentQueue() {
    return CurrentThread().queue;
}

bool OnGuiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && application->thread() == QThread::currentThread();
}

// Null for an unknown handle and for a queue already gone. The returned reference keeps the queue
// alive while the caller uses it.
std::shared_ptr<MessageQueue> FindQueue(HMQ hmq) {
    std::lock_guard lock(queuesLock);
    const auto found = queues.find(hmq);
    return found == queues.end() ? nullptr : found->second.lock();
}

}  // namespace pm

using namespace pm;

HAB WinInitialize(ULONG /*options*/) {
    ThreadState& thread = CurrentThread();
    // Calls nest: a second one on the same thread returns the same anchor block, and only the
    // matching last WinTerminate tears it down.
    if (thread.habUses++ > 0) {
        return thread.hab;
    }
    // Other threads, or a program that made its own Qt application, get just an anchor block.
    if (QCoreApplication::instance() == nullptr && OnProcessMainThread()) {
        ProvideRuntimeDirectory();
        ownedApplication = std::make_unique<QApplication>(applicationArgc, applicationArgv);
        // Otherwise Qt would end the event loop as soon as the last window closes.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    thread.hab = nextHandle++;
    return thread.hab;
}

BOOL WinTerminate(HAB hab) {
    ThreadState& thread = CurrentThread();
    // After the final call hab is 0, so a surplus WinTerminate fails here and the count cannot
    // drop below zero.
    if (hab == 0 || hab != thread.hab) {
        return FALSE;
    }
    if (--thread.habUses > 0) {
        return TRUE;
    }
    if (OnGuiThread()) {
        StopSessionWatch();
    }
    // Windows go before the queue and the application, because Qt widgets must not outlive the
    // QApplication.
    for (const HWND hwnd : TopLevelWindows(hab)) {
        WinDestroyWindow(hwnd);
    }
    // Closes the queue however many WinCreateMsgQueue calls are still unmatched.
    if (thread.queue) {
        CloseQueue(thread);
    }
    thread.hab = 0;
    thread.lastText.reset();
    if (ownedApplication && OnGuiThread()) {
        ownedApplication.reset();
    }
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG /*queueSize*/) {
    ThreadState& thread = CurrentThread();
    if (hab == 0 || hab != thread.hab) {
        return 0;
    }
    // Two creates give one queue and one handle with queueUses at 2, so the first destroy leaves
    // it open.
    if (thread.queueUses++ == 0) {
        thread.queue = std::make_shared<MessageQueue>(nextHandle++, hab, OnGuiThread());
        std::lock_guard lock(queuesLock);
        queues[thread.queue->Handle()] = thread.queue;
    }
    return thread.queue->Handle();
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    ThreadState& thread = CurrentThread();
    if (!thread.queue || thread.queue->Handle() != hmq) {
        return FALSE;
    }
    if (--thread.queueUses == 0) {
        CloseQueue(thread);
    }
    return TRUE;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
    if (hwnd == HWND_DESKTOP) {
        return CurrentAnchorBlock();
    }
    const WindowPtr window = FindWindow(hwnd);
    return window ? window->hab : 0;
}
