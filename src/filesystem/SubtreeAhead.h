// Walks the subtrees below a walk's upper levels ahead of it, on helper threads: while the walk
// consumes one subtree, the next is already being read into a buffer. Each subtree's entries
// come out in walk order; the walk takes the subtrees in walk order. At most eight subtrees are
// in hand at a time and each buffer is bounded, so memory stays flat.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "filesystem/DirectoryListing.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/UpperLevels.h"

class SubtreeAhead {
  public:
    // The listings that `subtrees` point into must outlive this object. With `mayShare`, a helper
    // whose subtree grows large while another helper waits shares what is left of it with
    // helpers of its own (which do not share again).
    SubtreeAhead(std::vector<SubtreeRoot> subtrees, unsigned helpers, bool mayShare);
    ~SubtreeAhead();
    SubtreeAhead(const SubtreeAhead&) = delete;
    SubtreeAhead& operator=(const SubtreeAhead&) = delete;

    // The next entry below the `subtree`-th subtree, in walk order; false at the subtree's end.
    // Subtrees are taken in order. Rethrows what the helper met (out of memory).
    bool Next(std::size_t subtree, DirEntry& entry);

  private:
    struct Buffer {
        std::deque<std::string> chunks;
        std::size_t bytes = 0;
        bool done = false;
        std::exception_ptr error;
    };

    void Help();
    void Fill(std::size_t subtree);
    bool Publish(std::size_t subtree, std::string& chunk, bool last, std::exception_ptr error);

    static constexpr std::size_t kChunkBytes = 64 << 10;
    static constexpr std::size_t kMaxBufferedBytes = 2 << 20;
    static constexpr std::size_t kSubtreesInHand = 8;
    static constexpr std::size_t kSpareChunks = 16;
    // A subtree is shared only once it has filled this many chunks (about 2,000 entries):
    // sharing a small one costs more than it saves.
    static constexpr std::size_t kChunksBeforeSharing = 4;

    const std::vector<SubtreeRoot> subtrees_;
    const unsigned helperCount_;
    const bool mayShare_;
    const bool stamped_;  // the entries carry stamps

    std::mutex mutex_;
    // Two conditions, so that a chunk wakes only the walk and room wakes only the helpers: each
    // needless wake-up is a context switch on a machine whose cores are all busy.
    std::condition_variable chunkReady_;  // the walk waits for its subtree
    std::condition_variable roomMade_;    // helpers wait for a subtree to start or for room
    std::vector<Buffer> buffers_;
    std::vector<std::string> spareChunks_;  // chunks the walk has read, for reuse while warm
    std::size_t nextTask_ = 0;
    std::size_t consumed_ = 0;  // the subtree the walk is in
    // Helpers waiting for a subtree to start or for room; read without the lock as a hint.
    std::atomic<unsigned> waiting_ = 0;
    bool stopped_ = false;
    std::vector<std::thread> helpers_;

    // The walk's side: the chunk it reads from.
    std::string chunk_;
    std::size_t chunkAt_ = 0;
};
