// Numbers as the window and its questions show them, in German: "41.386" with a dot between
// thousands, and sizes as "12,3 MB".
#pragma once

#include <cstdint>
#include <string>

std::string GroupedNumber(std::uint64_t number);

// Bytes below 1024 as "512 Bytes"; above, in KB, MB or GB (of 1024) with one decimal.
std::string ByteSizeText(std::uint64_t bytes);
