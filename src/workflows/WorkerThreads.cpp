/*
 * Counts detached threads in one shared record, so that others can ask or wait for zero.
 */
#include "workflows/WorkerThreads.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    unsigned count = 0;
};

Running& Workers() {
    // Never destroyed: a worker may still end after the program's statics are gone.
    static Running* const running = new Running;
    return *running;
}

}  // namespace

void StartWorker(std::function<void()> body) {
    Running& workers = Workers();
    {
        const std::lock_guard lock(workers.mutex);
        // Counted before the thread exists, so that a wait begun right after StartWorker cannot
        // miss it.
        ++workers.count;
    }
    std::thread([body = std::move(body), &workers] {
        body();
        // Locked only once the body has returned: a long run never blocks the other functions.
        const std::lock_guard lock(workers.mutex);
        --workers.count;
        workers.ended.notify_all();
    }).detach();
}

bool WorkersRunning() {
    Running& workers = Workers();
    const std::lock_guard lock(workers.mutex);
    return workers.count != 0;
}

void WaitForWorkers() {
    Running& workers = Workers();
    std::unique_lock lock(workers.mutex);
    workers.ended.wait(lock, [&workers] { return workers.count == 0; });
}
