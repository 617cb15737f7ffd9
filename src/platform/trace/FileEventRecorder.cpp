/*
 * Records changes on whole file systems through fanotify and turns them into journal events with
 * OS/2 paths. Start marks the file systems and launches the reader thread, which runs ReadBatch
 * and Parse until it is told to stop. Parse gets the path behind a file handle from PathOf, which
 * calls OpenedPath only for a handle not met before. The reader thread fills the journal, the path
 * cache and the counters without a lock, so other threads can rely on them once Finish has joined
 * it; the stop flag is atomic because it is shared while the thread runs.
 */
#include "platform/trace/FileEventRecorder.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <sys/fanotify.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "core/EscapedText.h"

namespace {

// Without FAN_ONDIR the kernel would not report the creation, removal or renaming of folders.
constexpr std::uint64_t kWatchedMask = FAN_CREATE | FAN_DELETE | FAN_MOVED_FROM | FAN_MOVED_TO |
                                       FAN_MODIFY | FAN_CLOSE_WRITE | FAN_ATTRIB | FAN_ONDIR;
constexpr std::size_t kBatchBytes = 1 << 20;
// An empty queue is read again after this pause: reading each event as it comes cost the
// recorder four times the processor time.
constexpr auto kIdlePause = std::chrono::milliseconds(20);

// The kernel may merge several changes of one entry into one event, so the result can combine
// flags: FAN_CREATE with FAN_CLOSE_WRITE gives kEntryCreated and kEntryClosedWritten together.
// FAN_ONDIR is not translated here; Parse stores it apart.
std::uint32_t ChangesOf(std::uint64_t mask) {
    std::uint32_t changes = 0;
    const std::pair<std::uint64_t, EntryChange> bits[] = {
        {FAN_CREATE, kEntryCreated},       {FAN_DELETE, kEntryDeleted},
        {FAN_MOVED_FROM, kEntryMovedFrom}, {FAN_MOVED_TO, kEntryMovedTo},
        {FAN_MODIFY, kEntryModified},      {FAN_CLOSE_WRITE, kEntryClosedWritten},
        {FAN_ATTRIB, kEntryAttributes}};
    for (const auto& [host, change] : bits) {
        if ((mask & host) != 0) {
            changes |= change;
        }
    }
    return changes;
}

// The file system's id as events carry it (two 32-bit words).
std::string FsidBytes(const void* fsid) {
    // The raw bytes are copied, zeros included, so that an id from fstatfs and one from an event
    // compare equal as strings.
    return std::string(static_cast<const char*>(fsid), sizeof(fsid_t));
}

}  // namespace

// A std::thread destroyed while still joinable ends the program, and the reader uses the other
// fields, so it is joined before they go. After Finish there is nothing left to join.
FileEventRecorder::~FileEventRecorder() {
    stopping_ = true;
    if (reader_.joinable()) {
        reader_.join();
    }
}

bool FileEventRecorder::Start(const std::string& letters, std::string& error) {
    letters_ = letters;
    // FAN_REPORT_DFID_NAME gives the folder's handle with the entry's name, and FAN_REPORT_FID the
    // handle of the object itself. FAN_NONBLOCK lets a read of an empty queue return at once;
    // without it ReadLoop would hang there and not notice a stop.
    fanotify_ =
        dos::UniqueFd(fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_DFID_NAME | FAN_REPORT_FID |
                                        FAN_UNLIMITED_QUEUE | FAN_CLOEXEC | FAN_NONBLOCK,
                                    O_RDONLY | O_LARGEFILE | O_CLOEXEC));
    if (!fanotify_) {
        error = std::string("fanotify with file handles and names: ") + std::strerror(errno);
        return false;
    }
    for (const char letter : letters_) {
        const std::string folder = speller_.Folder(letter);
        if (folder.empty()) {
            error = std::string("drive ") + letter + ": has no folder";
            return false;
        }
        dos::UniqueFd opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct statfs info;
        if (!opened || fstatfs(opened.get(), &info) != 0) {
            error = folder + ": " + std::strerror(errno);
            return false;
        }
        const std::string fsid = FsidBytes(&info.f_fsid);
        // One mark covers a whole file system, so two drives whose folders share one need a single
        // mark and a single Mount.
        bool marked = false;
        for (const Mount& mount : mounts_) {
            marked = marked || mount.fsid == fsid;
        }
        if (marked) {
            continue;
        }
        if (fanotify_mark(fanotify_.get(), FAN_MARK_ADD | FAN_MARK_FILESYSTEM, kWatchedMask,
                          opened.get(), nullptr) != 0) {
            error = "a fanotify mark on the file system of " + folder + ": " + std::strerror(errno);
            return false;
        }
        // The folder stays open because open_by_handle_at later needs a descriptor on the same
        // file system to resolve handles.
        mounts_.push_back({fsid, std::move(opened)});
    }
    // The buffer and the mounts are complete before the thread starts, so it can use them without
    // a lock.
    buffer_.resize(kBatchBytes);
    reader_ = std::thread([this] { ReadLoop(); });
    return true;
}

void FileEventRecorder::ReadLoop() {
    while (true) {
        // The flag is read before the queue. In the other order, an event could arrive between an
        // empty read and the stop, and the loop would return without it.
        const bool stopping = stopping_;
        if (!ReadBatch()) {
            // Whatever happened before the stop was queued before it: one empty read after it
            // has read everything.
            if (stopping) {
                return;
            }
            std::this_thread::sleep_for(kIdlePause);
        }
    }
}

bool FileEventRecorder::ReadBatch() {
    // An empty queue shows up as a failed read with EAGAIN; other read errors are treated in the
    // same way.
    const ssize_t got = ::read(fanotify_.get(), buffer_.data(), buffer_.size());
    if (got <= 0) {
        return false;
    }
    Parse(buffer_.data(), static_cast<std::size_t>(got));
    return true;
}

void FileEventRecorder::Parse(const char* data, std::size_t length) {
    // An event that carries a name ends 4-byte aligned only, so the next one is not aligned for
    // its fields: every part is copied out before it is read.
    std::size_t at = 0;
    while (length - at >= sizeof(fanotify_event_metadata)) {
        fanotify_event_metadata event;
        std::memcpy(&event, data + at, sizeof event);
        // A length below the metadata size could stall the loop, and one beyond the batch would
        // read past it, so the rest of the batch is dropped. This check also keeps at within
        // length, so the subtraction in the loop condition cannot wrap.
        if (event.event_len < sizeof event || event.event_len > length - at) {
            break;
        }
        const char* start = data + at;
        at += event.event_len;
        // Groups that report file handles normally get FAN_NOFD here, which is negative. A real
        // descriptor would belong to this process and leak if left open.
        if (event.fd >= 0) {
            ::close(event.fd);
        }
        // An overflow event describes no entry, so it is skipped before the handle lookup and does
        // not count as unplaced.
        if ((event.mask & FAN_Q_OVERFLOW) != 0) {
            overflowed_ = true;
            continue;
        }
        // The folder and name when the event has them (every change of a name, and each
        // change of a file through its folder), else the entry itself.
        std::string folderKey;
        std::string name;
        std::string selfKey;
        const char* info = start + event.metadata_len;
        const char* end = start + event.event_len;
        constexpr std::size_t kHandleAt = offsetof(fanotify_event_info_fid, handle);
        // With a 4-byte header and an 8-byte file system id, the handle starts at 12 and its bytes
        // at 20. A name after an 8-byte handle therefore starts at 28.
        constexpr std::size_t kBytesAt = kHandleAt + offsetof(file_handle, f_handle);
        while (info + sizeof(fanotify_event_info_header) <= end) {
            fanotify_event_info_header header;
            std::memcpy(&header, info, sizeof header);
            // A zero length would keep info on the same record forever, and a length past the
            // event's end would read the next event's bytes.
            if (header.len == 0 || info + header.len > end) {
                break;
            }
            if (header.len >= kBytesAt) {
                fanotify_event_info_fid fid;
                std::memcpy(&fid, info, sizeof fid);
                file_handle handle;
                std::memcpy(&handle, info + kHandleAt, sizeof handle);
                const char* handleBytes = info + kBytesAt;
                // The handle states its own size, so it must fit within the record before that
                // many bytes are copied.
                if (kBytesAt + handle.handle_bytes <= header.len) {
                    // The key is the file system id, the handle type and the handle bytes, in that
                    // order. OpenedPath takes it apart by the same offsets, so the two must change
                    // together.
                    std::string key = FsidBytes(&fid.fsid);
                    key.append(reinterpret_cast<const char*>(&handle.handle_type),
                               sizeof handle.handle_type);
                    key.append(handleBytes, handle.handle_bytes);
                    if (header.info_type == FAN_EVENT_INFO_TYPE_DFID_NAME) {
                        folderKey = std::move(key);
                        // The name ends in a zero, so the assignment stops there and leaves out
                        // any padding after it.
                        name = handleBytes + handle.handle_bytes;
                    } else if (header.info_type == FAN_EVENT_INFO_TYPE_FID) {
                        selfKey = std::move(key);
                    }
                }
            }
            info += header.len;
        }
        bool placed = false;
        // The folder's handle is preferred because the name is appended to its path. If the event
        // had neither handle, the empty key fails in OpenedPath and the event counts as unplaced.
        const std::optional<std::string>& path =
            PathOf(folderKey.empty() ? selfKey : folderKey, placed);
        if (!placed) {
            ++unplaced_;
        }
        // An event that was placed but has no path lies outside the watched drives and is dropped
        // without being counted.
        if (!path) {
            continue;
        }
        JournalEvent recorded{*path, ChangesOf(event.mask), (event.mask & FAN_ONDIR) != 0,
                              event.pid};
        // The kernel uses the name "." for an event on the folder itself, whose path is then
        // already complete.
        if (!folderKey.empty() && !name.empty() && name != ".") {
            std::string spelling;
            recorded.path.append("\\").append(PathSpelling(name, spelling));
        }
        // A drive's root is no entry of the drive.
        if (recorded.path.size() > 2) {
            journal_.push_back(std::move(recorded));
        }
    }
}

const std::optional<std::string>& FileEventRecorder::PathOf(const std::string& key, bool& placed) {
    auto known = paths_.find(key);
    if (known == paths_.end()) {
        std::optional<std::string> os2Path;
        const std::optional<std::string> host = OpenedPath(key);
        std::string spelled;
        // Only the watched drives: another drive may share their file systems.
        if (host && speller_.Spell(*host, spelled) &&
            letters_.find(spelled.front()) != std::string::npos) {
            os2Path = std::move(spelled);
        }
        // Failures are remembered too, so each handle is tried on the host once. The flag beside
        // the path tells a handle named outside the watched drives from one that could not be
        // named. References to elements of an unordered_map stay valid when it grows, so the
        // result can be returned by reference.
        known = paths_.emplace(key, std::make_pair(std::move(os2Path), host.has_value())).first;
    }
    placed = known->second.second;
    return known->second.first;
}

std::optional<std::string> FileEventRecorder::OpenedPath(const std::string& key) const {
    // The id and the type take 12 bytes; a shorter key, such as the empty one, holds no handle.
    if (key.size() < sizeof(fsid_t) + sizeof(int)) {
        return std::nullopt;
    }
    const std::string fsid = key.substr(0, sizeof(fsid_t));
    const Mount* mount = nullptr;
    for (const Mount& candidate : mounts_) {
        if (candidate.fsid == fsid) {
            mount = &candidate;
        }
    }
    if (mount == nullptr) {
        return std::nullopt;
    }
    const std::size_t typeAt = sizeof(fsid_t);
    const std::size_t bytesAt = typeAt + sizeof(int);
    const std::size_t bytes = key.size() - bytesAt;
    // file_handle ends in an array of variable length, so the storage is its fixed part plus the
    // handle bytes.
    std::vector<char> storage(sizeof(file_handle) + bytes);
    auto* handle = reinterpret_cast<file_handle*>(storage.data());
    handle->handle_bytes = static_cast<unsigned>(bytes);
    std::memcpy(&handle->handle_type, key.data() + typeAt, sizeof(int));
    std::memcpy(handle->f_handle, key.data() + bytesAt, bytes);
    // O_PATH gives a descriptor that only refers to the object, which is enough to ask /proc for
    // its path. The call fails if the object no longer exists.
    const dos::UniqueFd opened(open_by_handle_at(mount->folder.get(), handle, O_PATH | O_CLOEXEC));
    if (!opened) {
        return std::nullopt;
    }
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(opened.get());
    const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
    // readlink cuts a long path without an error, so a completely filled buffer may hold only part
    // of one and is rejected.
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path) {
        return std::nullopt;
    }
    std::string resolved(path, static_cast<std::size_t>(length));
    // Removed before it was read: its path names nothing now.
    if (resolved.ends_with(" (deleted)") || resolved.front() != '/') {
        return std::nullopt;
    }
    return resolved;
}

void FileEventRecorder::Finish(std::vector<JournalEvent>& journal) {
    stopping_ = true;
    if (reader_.joinable()) {
        reader_.join();
    }
    // The move must follow the join, because the reader appends to journal_ until it has emptied
    // the queue.
    journal = std::move(journal_);
}
