// The process-wide table of windows.
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "platform/pm/Window.h"
#include "platform/pm/detail/MessageQueue.h"
#include "platform/pm/detail/WindowRecord.h"

namespace pm {
namespace {

// Maps handles to shared window records and keeps each parent's child list in step with the table.
// EnterWindow assigns the handle and links the record, the lookups hand out shared pointers, and
// RemoveWindowTree unlinks a whole subtree. A widget carries just its handle as a Qt property, so
// getting from widget to record goes through the table again.
constexpr const char* kHandleProperty = "pmHwnd";

// Not recursive: code that holds it must not call FindWindow or OwnWindow, which lock it again.
std::mutex tableLock;
std::unordered_map<HWND, WindowPtr> table;
// Handles are never reused, so a stale handle never names a newer window.
std::atomic<HWND> nextHwnd{0x10000};

// The caller holds tableLock. A parent is added before its children, so the first entry is the
// window asked for.
void CollectTree(HWND hwnd, std::vector<WindowPtr>& out) {
    const auto found = table.find(hwnd);
    if (found == table.end()) {
        return;
    }
    out.push_back(found->second);
    for (const HWND child : found->second->children) {
        CollectTree(child, out);
    }
}

}  // namespace

HWND EnterWindow(const WindowPtr& record, HWND insertBehind) {
    record->hwnd = nextHwnd++;
    std::lock_guard lock(tableLock);
    table[record->hwnd] = record;
    const auto parent = table.find(record->parent);
    if (parent != table.end()) {
        std::vector<HWND>& siblings = parent->second->children;
        auto position = siblings.begin();
        if (insertBehind == HWND_BOTTOM) {
            position = siblings.end();
        } else if (insertBehind != HWND_TOP && insertBehind != NULLHANDLE) {
            // With children {A, B, C}, inserting behind B gives {A, B, new, C}; a handle that is
            // not a sibling puts the window on top.
            position = std::find(siblings.begin(), siblings.end(), insertBehind);
            position = position == siblings.end() ? siblings.begin() : position + 1;
        }
        siblings.insert(position, record->hwnd);
    }
    return record->hwnd;
}

std::vector<WindowPtr> RemoveWindowTree(HWND hwnd) {
    std::vector<WindowPtr> removed;
    std::lock_guard lock(tableLock);
    CollectTree(hwnd, removed);
    if (removed.empty()) {
        return removed;
    }
    const auto parent = table.find(removed.front()->parent);
    if (parent != table.end()) {
        std::erase(parent->second->children, hwnd);
    }
    // The shared pointers in the result keep the records alive after their entries are gone, so
    // the caller can still use them.
    for (const WindowPtr& window : removed) {
        table.erase(window->hwnd);
    }
    return removed;
}

WindowPtr FindWindow(HWND hwnd) {
    std::lock_guard lock(tableLock);
    const auto found = table.find(hwnd);
    return found == table.end() ? nullptr : found->second;
}

WindowPtr OwnWindow(HWND hwnd) {
    WindowPtr window = FindWindow(hwnd);
    return window && window->widget != nullptr &&
                   window->queue->Thread() == std::this_thread::get_id()
               ? window
               : nullptr;
}

std::vector<HWND> TopLevelWindows(HAB hab) {
    std::vector<HWND> windows;
    std::lock_guard lock(tableLock);
    for (const auto& [hwnd, window] : table) {
        // A parent handle without a table entry, such as the desktop's, makes the window
        // top-level. The hash map gives the result no particular order.
        if (window->hab == hab && table.find(window->parent) == table.end()) {
            windows.push_back(hwnd);
        }
    }
    return windows;
}

WindowPtr WindowOfWidget(const QWidget* widget) {
    if (widget == nullptr) {
        return nullptr;
    }
    const QVariant handle = widget->property(kHandleProperty);
    // A widget that outlives its table entry yields null here, not a stale record.
    return handle.isValid() ? FindWindow(static_cast<HWND>(handle.toULongLong())) : nullptr;
}

void TagWidget(QWidget* widget, HWND hwnd) {
    widget->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(hwnd));
}

}  // namespace pm
