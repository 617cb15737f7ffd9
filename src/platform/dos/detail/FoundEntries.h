// What a directory search finds: collected once when the search starts, handed out one by one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/Search.h"

namespace dos {

class FoundEntries final : public FolderEntrySink {
  public:
    void Add(std::string_view name, ULONG attributes) override;
    bool empty() const { return entries_.empty(); }
    // Fills up to `room` buffers with the next entries and returns how many it filled.
    ULONG HandOut(FILEFINDBUF3* buffers, ULONG room);

  private:
    struct Entry {
        std::size_t offset;  // into names_
        std::size_t length;
        ULONG attributes;
    };
    std::string names_;  // all names back to back: one growing buffer instead of one per entry
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

// Whether a find-attribute mask admits an entry with these attributes.
bool MaskAdmits(ULONG mask, ULONG attributes);

// Whether `name` matches a pattern component with '*' and '?', ignoring ASCII case.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// Finds the entries that `pattern` names and `mask` admits. ERROR_PATH_NOT_FOUND when the folder
// cannot be listed; no error and no entries when nothing matches.
APIRET FindEntries(std::string_view pattern, ULONG mask, FoundEntries& found);

// The entry that `path` names, its last component taken literally; no error and no entry when
// there is none or the mask does not admit it.
APIRET FindNamedEntry(std::string_view path, ULONG mask, FoundEntries& found);

}  // namespace dos
