/*
 * Checks how WalkNameList splits a buffer of zero-terminated names into a vector, with one table
 * row per buffer shape.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "profiles/NameList.h"

namespace {

struct WalkCase {
    const char* name;
    std::string list;
    std::vector<std::string> names;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.name;
}

// Lists with zeros inside carry an explicit length, since a plain literal would end at the first
// zero. In "a\0bc" with length 4, bc has no zero after it, so only a is expected.
const WalkCase kWalkCases[] = {
    {"TwoNames", std::string("PM_Colors\0PM_Fonts\0\0", 20), {"PM_Colors", "PM_Fonts"}},
    {"ZeroBytesBetweenNamesAreSkipped", std::string("a\0\0\0b\0\0", 7), {"a", "b"}},
    {"EmptyList", "", {}},
    {"OnlyTheClosingZero", std::string("\0", 1), {}},
    {"NameCutAtTheEndIsNoName", std::string("a\0bc", 4), {"a"}},
    {"NamesKeepTheirBytes", std::string("Mix Ed\x81\xff\0\0", 10), {"Mix Ed\x81\xff"}},
};

class WalkNameListTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkNameListTest, TakesEachZeroTerminatedName) {
    EXPECT_EQ(WalkNameList(GetParam().list), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkNameListTest, ::testing::ValuesIn(kWalkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
