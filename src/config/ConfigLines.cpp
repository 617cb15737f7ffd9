/*
 * Cuts the bytes of a file into lines at control characters and sorts them, without copying any
 * text.
 */
#include "config/ConfigLines.h"

#include <algorithm>

namespace {

bool IsControlByte(char byte) {
    // Where char is signed, bytes from 0x80 up would be negative and pass as control characters
    // without this cast.
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

}  // namespace

LineList SplitLines(std::string_view bytes) {
    LineList lines;
    auto position = bytes.begin();
    while (position != bytes.end()) {
        // Skips the separators, then finds the end of the line: "A\r\n\r\nB" gives "A" and "B".
        // The two positions are equal only when nothing but separators was left.
        const auto start = std::find_if_not(position, bytes.end(), IsControlByte);
        position = std::find_if(start, bytes.end(), IsControlByte);
        if (start != position) {
            lines.emplace_back(start, position);
        }
    }
    return lines;
}

void SortLines(LineList& lines) {
    // string_view compares through char_traits<char>, which orders bytes as unsigned char.
    std::sort(lines.begin(), lines.end());
}
