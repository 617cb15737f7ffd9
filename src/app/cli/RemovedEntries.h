// The removed entries of DIFFDATA.DAT, printed as the file-changes list shows them after
// loading ("gelöscht : " and the path): the scan's worker sends only the new ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/Commands.h"

// How many records of each kind the changes file holds.
struct ChangeCounts {
    std::size_t added = 0;
    std::size_t changed = 0;
    std::size_t removed = 0;
};

// Prints each removed entry of the changes file and counts every kind; nothing when the file
// cannot be read to its end or holds a damaged record.
std::optional<ChangeCounts> PrintRemovedEntries(CliSession& session,
                                                const std::string& changesFile);
