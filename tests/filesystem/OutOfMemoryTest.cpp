// Memory running out inside a file-system worker: the fatal error box, WM_QUIT, and no completion
// message. The worker's thread is made to fail its first large allocation (the record buffers).
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "FixtureMachine.h"
#include "WorkerHarness.h"
#include "core/Notifications.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/Snapshot.h"

namespace {

// Atomic because operator new reads it on every thread of the test program. The default id belongs
// to no running thread, so no allocation is made to fail while it is set.
std::atomic<std::thread::id> failingThread{};
// 524288 bytes. Smaller requests on the failing thread still succeed, so the worker can build and
// report its error.
constexpr std::size_t kLargeAllocation = 512 * 1024;

void* Allocate(std::size_t size) {
    if (size >= kLargeAllocation && std::this_thread::get_id() == failingThread.load()) {
        throw std::bad_alloc();
    }
    // malloc may return null for size 0, which would look like exhausted memory here, while
    // operator new must return a valid pointer; hence the 1.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The worker is a template argument, so each instance is a plain function with the signature of a
// worker and fits into the table of cases. It runs on the worker's own thread, which is how that
// thread's id gets recorded.
template <void (*Worker)(const ScanJob&)>
void WithoutMemory(const ScanJob& job) {
    failingThread = std::this_thread::get_id();
    Worker(job);
    // Cleared again because the id of a finished thread may be given to a later one, whose large
    // allocations would then fail too.
    failingThread = std::thread::id();
}

}  // namespace

// Every form that the default delete pairs with is replaced, so the sanitizers see one allocator.
void* operator new(std::size_t size) {
    // Replacements of the global operators have to stand outside any namespace, so the unnamed one
    // is closed before them and opened again after. They apply to the whole test program.
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form reports failure with a null pointer; an exception leaving a noexcept function
    // would end the program.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept {
    // Allocate takes its memory from malloc, so each form of delete has to give it back with free.
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace {

// `doneMessage` is the message that the worker posts on success, which the test expects not to
// arrive.
struct OutOfMemoryCase {
    const char* name;
    void (*worker)(const ScanJob&);
    ULONG doneMessage;
};

class OutOfMemoryTest : public ::testing::TestWithParam<OutOfMemoryCase> {};

TEST_P(OutOfMemoryTest, EndsTheProgramWithTheFatalErrorBox) {
    FixtureMachine machine;
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first one. ChangeScan needs an existing snapshot file, or it would stop with a different
    // error before it runs out of memory.
    machine.WriteHostFile("C:\\QUORIN\\DIRDATA.DAT",
                          std::string("\x0A\0\0\0\x04\0\0\0\0\0\0\0", 12));
    WorkerHarness harness;
    const ScanJob job = harness.Job("c:\\quorin", kFullScanMask, 4);
    EXPECT_FALSE(harness.Run(GetParam().worker, job, GetParam().doneMessage));
    const std::vector<RecordedBox> boxes = harness.Boxes();
    // Asserted and not just expected, because the lines below index the first box. More than one
    // box would also be wrong: the failure is to be reported once.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text,
              "Bei der Ausführung von QuorinKelno ist folgender Fehler aufgetreten : "
              "Nicht mehr genügend Speicher vorhanden !QuorinKelno wird beendet !");
    EXPECT_EQ(boxes[0].request.caption, "QuorinKelno");
    EXPECT_EQ(boxes[0].request.style, 16448u);
    EXPECT_EQ(boxes[0].request.owner, harness.window());
}

INSTANTIATE_TEST_SUITE_P(
    Workers, OutOfMemoryTest,
    ::testing::Values(OutOfMemoryCase{"Snapshot", WithoutMemory<SnapshotFileSystem>, WMU_SAVE_DONE},
                      OutOfMemoryCase{"ChangeScan", WithoutMemory<ScanForChanges>,
                                      WMU_ANALYSIS_DONE}),
    [](const auto& info) { return info.param.name; });

}  // namespace
