/*
 * Turns numbers and byte counts into German text with integer arithmetic only.
 */
#include "core/NumberText.h"

std::string GroupedNumber(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // Dots go in from the right, so positions further left stay valid: 1234567 gets them at 4 and
    // 1. The index is signed because two digits start it at -1.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), 1, '.');
    }
    return digits;
}

std::string ByteSizeText(std::uint64_t bytes) {
    if (bytes < 1024) {
        return std::to_string(bytes) + " Bytes";
    }
    const char* units[] = {"KB", "MB", "GB", "TB"};
    std::uint64_t unit = 1024;
    int index = 0;
    while (index < 3 && bytes >= unit * 1024) {
        unit *= 1024;
        ++index;
    }
    // Tenths, rounded half up.
    const std::uint64_t tenths = (bytes * 10 + unit / 2) / unit;
    // Rounding can reach the next unit's size: 1048575 bytes show as "1.024,0 KB".
    return GroupedNumber(tenths / 10) + "," + std::to_string(tenths % 10) + " " + units[index];
}
