/*
 * Checks two steps on lines, each on its own: SplitLines, which cuts bytes into runs free of
 * control bytes, and SortLines, which orders lines by unsigned byte values. Results pass through
 * Copies() to be compared as plain strings.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "config/ConfigLines.h"

namespace {

using Texts = std::vector<std::string>;

Texts Copies(const LineList& lines) {
    return Texts(lines.begin(), lines.end());
}

struct SplitCase {
    const char* name;
    std::string bytes;
    Texts lines;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

// An explicit length keeps zero bytes in the text. The literal with \x7f is in two pieces because
// b is a hex digit and would be read as part of the escape. BinaryGarbage holds three runs, parted
// by 00 03 and 1f 7f after a leading 00 01.
const SplitCase kSplitCases[] = {
    {"CrLf", "DEVICE=A.SYS\r\nSET X=1\r\n", {"DEVICE=A.SYS", "SET X=1"}},
    {"CrOnly", "a\rb\r", {"a", "b"}},
    {"NoLineEndAtAll", "SET PATH=C:\\OS2", {"SET PATH=C:\\OS2"}},
    {"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
    {"BlankLinesGiveNothing", "\r\n\r\n\na\n\n\n", {"a"}},
    {"EndOfFileByte", "a\r\n\x1a", {"a"}},
    {"TabEndsALine", "DEVICE=X.SYS\t/P", {"DEVICE=X.SYS", "/P"}},
    {"BlanksBelongToTheLine", "  REM x  \r\n", {"  REM x  "}},
    {"DeleteByteEndsALine",
     "a\x7f"
     "b",
     {"a", "b"}},
    {"BinaryGarbage",
     std::string("\x00\x01MZ\x90\x00\x03\xff\xfe\x1f\x7f\x80", 12),
     {"MZ\x90", "\xff\xfe", "\x80"}},
    {"Empty", "", {}},
    {"OnlyControlBytes", std::string("\r\n\t\x00\x1a", 5), {}},
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, GivesTheRunsOfNonControlBytes) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(Copies(SplitLines(c.bytes)), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitLinesTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SortLinesTest, SortsByUnsignedBytes) {
    // Compared as signed characters, \x80 and \xff would come before the letters. The second "a"
    // shows that duplicates are kept.
    const Texts texts = {"b", "\x80", "ab", "B", "a", "A ", "a", "\xff", "A"};
    LineList lines(texts.begin(), texts.end());
    SortLines(lines);
    // Upper case before lower case, a prefix before its extensions, 0x80 and up after ASCII.
    EXPECT_EQ(Copies(lines), (Texts{"A", "A ", "B", "a", "a", "ab", "b", "\x80", "\xff"}));
}

}  // namespace
