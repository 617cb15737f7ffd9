// The records of DIFFDATA.DAT as the lines of the file-changes list: "neu : " (kind 'n'),
// "geändert : " (kind 'c') or "gelöscht : " (any other kind) followed by the path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The prefix of the line of a record of this kind.
std::string_view ChangeLinePrefix(char kind);

// The lines of the complete records in `data`, in file order. The first empty, cut-short or
// absurdly long record ends them quietly; a path ends at its first zero byte.
std::vector<std::string> ChangeLines(std::string_view data);
