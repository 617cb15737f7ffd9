// The removed entries of DIFFDATA.DAT, printed as the file-changes list shows them after
// loading ("gelöscht : " and the path): the scan's worker sends only the new ones.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/Commands.h"

// Prints each removed entry of the changes file; the number printed, or nothing when the file
// cannot be read to its end.
std::optional<std::size_t> PrintRemovedEntries(CliSession& session, const std::string& changesFile);
