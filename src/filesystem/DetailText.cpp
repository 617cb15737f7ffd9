/*
 * Limits a walk's directory texts to one per interval, read from an atomic that all instances
 * share; the empty text at a drive's end goes out without touching that clock.
 */
#include "filesystem/DetailText.h"

#include <atomic>

#include "core/Notifications.h"

namespace {

std::atomic<std::chrono::milliseconds::rep> intervalMs{kDefaultDetailTextInterval.count()};

}  // namespace

void SetDetailTextInterval(std::chrono::milliseconds interval) {
    intervalMs.store(interval.count(), std::memory_order_relaxed);
}

void DetailText::Reached(std::string_view path) {
    const auto now = std::chrono::steady_clock::now();
    const std::chrono::milliseconds interval{intervalMs.load(std::memory_order_relaxed)};
    // Without `posted_`, the first path would be measured against the clock's epoch.
    if (posted_ && now - lastPost_ < interval) {
        return;
    }
    PostDetailText(owner_, path);
    lastPost_ = now;
    posted_ = true;
}

void DetailText::DriveDone() {
    PostDetailText(owner_, "");
}
