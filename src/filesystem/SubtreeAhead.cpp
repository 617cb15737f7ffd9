/*
 * Walks directory subtrees on helper threads ahead of a consumer that reads them one after
 * another. Help claims subtree indexes in rising order, Fill walks one and packs its entries into
 * string chunks, and Publish queues these in the subtree's buffer, from which Next unpacks them.
 * Buffers and spare chunks are touched under mutex_. roomMade_ wakes helpers when the consumer
 * moves on, takes from a full buffer or shuts down; chunkReady_ wakes the consumer.
 */
#include "filesystem/SubtreeAhead.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// An entry in a chunk: its attributes, its path length, its stamp when the walk reads stamps,
// its path.
void AppendEntry(std::string& chunk, const DirEntry& entry, bool stamped) {
    // Chunks stay in memory, so native byte order will do; "c:\os2" without a stamp takes 8 + 6 =
    // 14 bytes.
    const std::uint32_t header[2] = {entry.attributes,
                                     static_cast<std::uint32_t>(entry.path.size())};
    chunk.append(reinterpret_cast<const char*>(header), sizeof header);
    if (stamped) {
        chunk.append(reinterpret_cast<const char*>(&entry.stamp), sizeof entry.stamp);
    }
    chunk.append(entry.path);
}

// The entry's path stays in the chunk.
void ReadEntry(const std::string& chunk, std::size_t& at, DirEntry& entry, bool stamped) {
    std::uint32_t header[2];
    std::memcpy(header, chunk.data() + at, sizeof header);
    at += sizeof header;
    entry.attributes = header[0];
    if (stamped) {
        std::memcpy(&entry.stamp, chunk.data() + at, sizeof entry.stamp);
        at += sizeof entry.stamp;
    }
    entry.path = std::string_view(chunk).substr(at, header[1]);
    at += header[1];
}

}  // namespace

// The first root's parent settles for all subtrees whether chunks carry stamps, so the roots must
// agree on it.
SubtreeAhead::SubtreeAhead(std::vector<SubtreeRoot> subtrees, unsigned helpers, bool mayShare)
    : subtrees_(std::move(subtrees)),
      helperCount_(helpers),
      mayShare_(mayShare),
      stamped_(!subtrees_.empty() && subtrees_.front().parent->stamps == EntryStamps::Read),
      buffers_(subtrees_.size()) {
    for (unsigned i = 0; i < helpers; ++i) {
        helpers_.emplace_back([this] { Help(); });
    }
}

SubtreeAhead::~SubtreeAhead() {
    {
        // Set under the lock, or a helper that has just tested stopped_ but is not yet asleep
        // could miss the wake-up and join() would hang.
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    roomMade_.notify_all();
    for (std::thread& helper : helpers_) {
        helper.join();
    }
}

void SubtreeAhead::Help() {
    for (;;) {
        std::size_t subtree = 0;
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            roomMade_.wait(lock, [this] {
                // Helpers with no subtree left to claim stay here until the destructor runs; they
                // count in waiting_, which lets Fill share a long walk.
                return stopped_ ||
                       (nextTask_ < subtrees_.size() && nextTask_ < consumed_ + kSubtreesInHand);
            });
            --waiting_;
            if (stopped_) {
                return;
            }
            subtree = nextTask_++;
        }
        Fill(subtree);
    }
}

void SubtreeAhead::Fill(std::size_t subtree) {
    std::string chunk;
    try {
        const SubtreeRoot& root = subtrees_[subtree];
        EntryWalk walk = WalkListing(*root.parent, *root.entry);
        std::size_t published = 0;
        while (const DirEntry* entry = walk.Next()) {
            AppendEntry(chunk, *entry, stamped_);
            if (chunk.size() < kChunkBytes) {
                continue;
            }
            if (!Publish(subtree, chunk, false, nullptr)) {
                return;
            }
            // A helper waits while this one walks a large subtree: the walk of this subtree is
            // what holds everything up, so what is left of it is shared.
            if (mayShare_ && ++published >= kChunksBeforeSharing && waiting_ > 0) {
                walk.ShareRemainder(helperCount_);
            }
        }
        // Sent even when the chunk is empty: without the done mark Next would wait forever on this
        // subtree.
        Publish(subtree, chunk, true, nullptr);
    } catch (...) {
        // An exception leaving the thread would end the program, so it is stored in the buffer,
        // and Next rethrows it once the queued chunks are used up.
        Publish(subtree, chunk, true, std::current_exception());
    }
}

bool SubtreeAhead::Publish(std::size_t subtree, std::string& chunk, bool last,
                           std::exception_ptr error) {
    std::unique_lock lock(mutex_);
    Buffer& buffer = buffers_[subtree];
    ++waiting_;
    // The limit is tested before the chunk is added, so a buffer may pass it by up to one chunk.
    roomMade_.wait(lock, [&] { return stopped_ || buffer.bytes < kMaxBufferedBytes; });
    --waiting_;
    if (stopped_) {
        return false;
    }
    if (!chunk.empty()) {
        buffer.bytes += chunk.size();
        buffer.chunks.push_back(std::move(chunk));
        if (spareChunks_.empty()) {
            chunk = std::string();
            chunk.reserve(kChunkBytes + 4096);
        } else {
            chunk = std::move(spareChunks_.back());
            spareChunks_.pop_back();
        }
    }
    if (last) {
        buffer.done = true;
        buffer.error = std::move(error);
    }
    // The consumer waits on one subtree at a time. Next sets consumed_ under this same lock before
    // it looks at the buffer, so chunks queued earlier without a signal are still found.
    if (subtree == consumed_) {
        chunkReady_.notify_one();
    }
    return true;
}

bool SubtreeAhead::Next(std::size_t subtree, DirEntry& entry) {
    // `subtree` is looked at only when the current chunk is used up, so the caller must read one
    // subtree until false before asking for the next. Paths handed out from the old chunk are no
    // longer valid after the refill.
    if (chunkAt_ == chunk_.size()) {
        std::unique_lock lock(mutex_);
        if (chunk_.capacity() != 0 && spareChunks_.size() < kSpareChunks) {
            chunk_.clear();
            spareChunks_.push_back(std::move(chunk_));
        }
        chunk_.clear();
        chunkAt_ = 0;
        if (consumed_ != subtree) {
            consumed_ = subtree;  // lets the helpers start the subtree after the next
            roomMade_.notify_all();
        }
        Buffer& buffer = buffers_[subtree];
        chunkReady_.wait(lock, [&] { return !buffer.chunks.empty() || buffer.done; });
        if (buffer.chunks.empty()) {
            if (buffer.error) {
                std::rethrow_exception(buffer.error);
            }
            return false;
        }
        if (buffer.bytes >= kMaxBufferedBytes) {
            roomMade_.notify_all();  // its helper waits to publish more
        }
        chunk_ = std::move(buffer.chunks.front());
        buffer.chunks.pop_front();
        buffer.bytes -= chunk_.size();
    }
    ReadEntry(chunk_, chunkAt_, entry, stamped_);
    return true;
}
