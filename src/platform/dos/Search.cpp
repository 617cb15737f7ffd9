/*
 * Reads the matching entries of a folder in one go when a search starts, and hands them out in
 * portions on later calls. FindEntries fills a FoundEntries, which DosFindFirst then keeps either
 * in the calling thread's own slot (HDIR_SYSTEM) or in a mutex-guarded table shared by the
 * process. DosFindNext draws on the kept entries by handle, and DosFindClose drops them. Those two
 * accept a handle only after a successful DosFindFirst; DosFindEntry stands apart and keeps
 * nothing.
 */
#include "platform/dos/Search.h"

#include <map>
#include <mutex>
#include <optional>

#include "platform/dos/detail/FoundEntries.h"

using namespace dos;

namespace {

// HDIR_SYSTEM is one search per thread; created handles live in one table for the process.
thread_local std::optional<FoundEntries> systemSearch;

class SearchTable {
  public:
    HDIR Add(FoundEntries entries) {
        std::lock_guard lock(mutex_);
        // After the counter wraps it meets 0, HDIR_SYSTEM and HDIR_CREATE, and perhaps handles
        // still open; all are passed over. From a fresh table the handles run 2, 3, 4.
        while (next_ == HDIR_SYSTEM || next_ == HDIR_CREATE || next_ == 0 ||
               searches_.count(next_) != 0) {
            ++next_;
        }
        searches_.emplace(next_, std::move(entries));
        return next_++;
    }
    bool Contains(HDIR handle) {
        std::lock_guard lock(mutex_);
        return searches_.count(handle) != 0;
    }
    void Replace(HDIR handle, FoundEntries entries) {
        std::lock_guard lock(mutex_);
        searches_.insert_or_assign(handle, std::move(entries));
    }
    bool Remove(HDIR handle) {
        std::lock_guard lock(mutex_);
        return searches_.erase(handle) != 0;
    }
    // Fills the buffers under the lock, so that no other thread can close or replace the search
    // meanwhile. Nothing means an unknown handle, while 0 means a search with no entries left.
    std::optional<ULONG> HandOut(HDIR handle, FILEFINDBUF3* buffers, ULONG room) {
        std::lock_guard lock(mutex_);
        auto it = searches_.find(handle);
        if (it == searches_.end())
            return std::nullopt;
        return it->second.HandOut(buffers, room);
    }

  private:
    std::mutex mutex_;
    std::map<HDIR, FoundEntries> searches_;
    HDIR next_ = 2;
};

SearchTable& Searches() {
    static SearchTable table;
    return table;
}

}  // namespace

APIRET DosFindFirst(std::string_view pattern, HDIR* handle, ULONG attributeMask,
                    FILEFINDBUF3* buffer, ULONG* count, ULONG infoLevel) {
    if (handle == nullptr || buffer == nullptr || count == nullptr || *count == 0 ||
        infoLevel != FIL_STANDARD) {
        return ERROR_INVALID_PARAMETER;
    }
    const HDIR requested = *handle;
    const bool reuses = requested != HDIR_SYSTEM && requested != HDIR_CREATE;
    if (reuses && !Searches().Contains(requested))
        return ERROR_INVALID_HANDLE;

    // Kept before the count is cleared: a failure from here on reports zero entries, whereas the
    // parameter and handle errors above leave the count as it was.
    const ULONG room = *count;
    *count = 0;
    FoundEntries found;
    APIRET error = FindEntries(pattern, attributeMask, found);
    if (error == NO_ERROR && found.empty())
        error = ERROR_NO_MORE_FILES;
    if (error != NO_ERROR) {
        // A failed search leaves no search open behind the handle it was given.
        if (requested == HDIR_SYSTEM)
            systemSearch.reset();
        if (reuses)
            Searches().Remove(requested);
        return error;
    }
    *count = found.HandOut(buffer, room);
    // The first entries are already handed out, so what is kept carries on behind them.
    if (requested == HDIR_SYSTEM) {
        systemSearch = std::move(found);
    } else if (requested == HDIR_CREATE) {
        *handle = Searches().Add(std::move(found));
    } else {
        Searches().Replace(requested, std::move(found));
    }
    return NO_ERROR;
}

APIRET DosFindNext(HDIR handle, FILEFINDBUF3* buffer, ULONG* count) {
    if (buffer == nullptr || count == nullptr || *count == 0)
        return ERROR_INVALID_PARAMETER;
    std::optional<ULONG> filled;
    if (handle == HDIR_SYSTEM) {
        if (systemSearch)
            filled = systemSearch->HandOut(buffer, *count);
    } else {
        filled = Searches().HandOut(handle, buffer, *count);
    }
    *count = filled.value_or(0);
    // An exhausted search still has a value here, so it gives ERROR_NO_MORE_FILES and stays open
    // until closed.
    if (!filled)
        return ERROR_INVALID_HANDLE;
    return *count == 0 ? ERROR_NO_MORE_FILES : NO_ERROR;
}

APIRET DosFindClose(HDIR handle) {
    if (handle == HDIR_SYSTEM) {
        if (!systemSearch)
            return ERROR_INVALID_HANDLE;
        systemSearch.reset();
        return NO_ERROR;
    }
    return Searches().Remove(handle) ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosFindEntry(std::string_view path, ULONG attributeMask, FILEFINDBUF3* found) {
    if (found == nullptr)
        return ERROR_INVALID_PARAMETER;
    FoundEntries entries;
    if (const APIRET error = FindNamedEntry(path, attributeMask, entries); error != NO_ERROR)
        return error;
    return entries.HandOut(found, 1) == 1 ? NO_ERROR : ERROR_NO_MORE_FILES;
}
