// The printed form of a profile, as `os2ini dump` shows it and `quorin-cli profile` prints
// "DIFF.INI":
//   [APP]
//     KEY = "text"
//     KEY = hex: 0a 00
// A value of printable bytes ending in one zero byte is shown as text in quotes (without the
// zero), any other value as hex bytes ("hex:" alone for an empty value). Names and text are
// written as the bytes they are, or through a filter the caller gives (the programs escape the
// control characters a name may hold).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/prf/ProfileContents.h"

namespace prf {

// Printable bytes (any byte from 0x80 up counts, for code pages and UTF-8) followed by exactly
// one zero byte.
bool IsTextValue(const Bytes& value);

// How names and text values are shown; none: as they are.
using DumpFilter = std::string (*)(std::string_view text);

void WriteDumpValue(std::ostream& out, const Bytes& value, DumpFilter filter = nullptr);

// Every application, key and value, in the profile's order.
void DumpProfile(std::ostream& out, const ProfileContents& contents, DumpFilter filter = nullptr);

}  // namespace prf
