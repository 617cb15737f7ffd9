// The owning handle of a directory search: what every search above the platform uses, so that no
// caller ends a search by hand on each path.
#pragma once

#include <string_view>

#include "platform/dos/Search.h"

// A search that First started, ended by DosFindClose when the object goes.
class SearchHandle {
  public:
    SearchHandle() = default;
    SearchHandle(const SearchHandle&) = delete;
    SearchHandle& operator=(const SearchHandle&) = delete;
    ~SearchHandle() {
        if (handle_ != HDIR_CREATE) {
            DosFindClose(handle_);
        }
    }

    // DosFindFirst with a new search handle, one entry at a time.
    APIRET First(std::string_view pattern, ULONG attributeMask, FILEFINDBUF3& found) {
        ULONG count = 1;
        return DosFindFirst(pattern, &handle_, attributeMask, &found, &count, FIL_STANDARD);
    }
    // DosFindNext: the next entry of the search.
    APIRET Next(FILEFINDBUF3& found) {
        ULONG count = 1;
        return DosFindNext(handle_, &found, &count);
    }

  private:
    HDIR handle_ = HDIR_CREATE;
};
