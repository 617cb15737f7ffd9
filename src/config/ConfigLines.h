// The lines of a CONFIG.SYS as the comparison sees them: maximal runs of bytes that are not
// control characters (0x00 to 0x1F and 0x7F). Every line end, tab and the end-of-file byte 0x1A
// ends a line, runs of them give no empty lines, and blanks belong to the line.
#pragma once

#include <string_view>
#include <vector>

// The texts point into the bytes they were split from, which must outlive the list.
using LineList = std::vector<std::string_view>;

// The lines of `bytes` in file order; a last line without a control character after it counts.
LineList SplitLines(std::string_view bytes);

// Sorts the texts in ascending unsigned byte order (the first differing byte decides; a line that
// is a prefix of another sorts first).
void SortLines(LineList& lines);
