// The recorder of a watched session: fanotify in file-handle mode with a mark on the whole file
// system of each watched folder, read in batches by a thread of its own. Events name their folder
// by its handle, which is named on the host when first met and remembered: a folder removed soon
// after may already be gone then (the events of entries in it are lost, but the folder's own
// removal is not, and tells what it held).
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/dos/HostPathSpeller.h"
#include "platform/dos/detail/UniqueFd.h"
#include "platform/trace/Journal.h"

class FileEventRecorder {
  public:
    FileEventRecorder() = default;
    ~FileEventRecorder();
    FileEventRecorder(const FileEventRecorder&) = delete;
    FileEventRecorder& operator=(const FileEventRecorder&) = delete;

    // Marks the file systems of the folders of the drives `letters` (upper case) and starts
    // reading; false, saying why, when fanotify refuses.
    bool Start(const std::string& letters, std::string& error);
    // Reads what is still queued, stops, and gives the events on those drives, as OS/2 paths, to
    // `journal`.
    void Finish(std::vector<JournalEvent>& journal);

    // The queue overflowed: events are missing from the journal.
    bool Overflowed() const { return overflowed_; }
    // Events whose folder could not be named (it went, and no event named it).
    std::size_t Unplaced() const { return unplaced_; }

  private:
    struct Mount {
        std::string fsid;  // the bytes of the file system's id, as events carry them
        dos::UniqueFd folder;
    };

    void ReadLoop();
    // Reads one batch; false when the queue was empty.
    bool ReadBatch();
    void Parse(const char* data, std::size_t length);
    // The OS/2 path of the folder or file whose handle `key` is: looked up on the host when a
    // handle is first met, so that a folder removed later is still known by the path it had.
    // Nothing when it lies outside the drives or could not be named.
    const std::optional<std::string>& PathOf(const std::string& key, bool& placed);
    std::optional<std::string> OpenedPath(const std::string& key) const;

    dos::UniqueFd fanotify_;
    std::vector<Mount> mounts_;
    std::thread reader_;
    std::atomic<bool> stopping_{false};
    std::vector<char> buffer_;
    std::vector<JournalEvent> journal_;
    // fsid bytes + handle type + handle bytes -> the OS/2 path, and whether the host named it.
    std::unordered_map<std::string, std::pair<std::optional<std::string>, bool>> paths_;
    bool overflowed_ = false;
    std::size_t unplaced_ = 0;
    HostPathSpeller speller_;
    std::string letters_;
};
