// The OS/2 binary INI format, little-endian and unpadded:
//   header (20 bytes)   FFFFFFFF, offset of the first application (0 when none), file length,
//                       two zero words;
//   application (20)    offset of the next application (0 = last), offset of its first key
//                       (0 = none), a zero word, name length with its zero (16 bits) twice,
//                       offset of the name;
//   key (24)            offset of the next key (0 = last), a zero word, name length with its
//                       zero (16 bits) twice, offset of the name, value length (16 bits) twice,
//                       offset of the value.
// Files written here put each application's name right after its node, then its keys, each key
// followed by its name and its value; an empty name is its zero alone. The reader follows the
// offsets wherever they lead.
#pragma once

#include <optional>
#include <span>

#include "platform/prf/ProfileContents.h"

namespace prf {

// Reads a whole file. Nothing when it is not a valid profile: wrong header or file length, an
// offset or length that leads outside the file, lengths that disagree, a name without its zero,
// a name given twice (one of the two could not be reached, and a write would drop it), or more
// nodes, names and values than the file has room for (which also ends any loop in an offset
// chain). Empty names (the zero alone, or length 0) are read and kept; an empty name or value
// reads no bytes, so its offset is not checked. Memory use is bounded by the file's size.
std::optional<ProfileContents> ParseIni(std::span<const std::byte> file);

// The file for these contents; nothing when it would not fit the format's 32-bit offsets.
std::optional<Bytes> SerializeIni(const ProfileContents& contents);

}  // namespace prf
