// DosMapCase: a name in upper case as this machine folds letters when it looks names up, so that
// two names can be compared the way the file system compares them. Only the ASCII letters change;
// the bytes of other code pages stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/detail/Ascii.h"

inline void DosMapCase(std::string& text) {
    for (char& c : text) {
        c = dos::AsciiUpper(c);
    }
}

// Whether two names are the same for this machine's lookups: equal but for ASCII letter case.
inline bool DosNamesEqual(std::string_view a, std::string_view b) {
    return dos::EqualsIgnoringCase(a, b);
}
