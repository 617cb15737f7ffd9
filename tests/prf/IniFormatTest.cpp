#include "platform/prf/IniFormat.h"

#include <gtest/gtest.h>

#include <random>

#include "PrfTestFiles.h"

namespace {

using prf::Bytes;
using prf::ParseIni;
using prf::ProfileContents;
using prf::SerializeIni;
using prftest::Text;
using prftest::ToBytes;

Bytes Hex(std::initializer_list<unsigned> values) {
    Bytes bytes;
    for (unsigned value : values) {
        bytes.push_back(static_cast<std::byte>(value));
    }
    return bytes;
}

TEST(IniFormat, WriterLaysOutHeaderNodesNamesAndValuesInThisOrder) {
    struct Case {
        const char* name;
        ProfileContents contents;
        Bytes expected;
    };
    const Case cases[] = {
        {"empty profile: header only, no first application",
         {},
         Hex({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"one application with one key",
         {{{"A", {{"K", Text("v")}}}}},
         Hex({0xFF, 0xFF, 0xFF, 0xFF, 20, 0, 0, 0, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // header
              0, 0, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 40, 0, 0, 0,  // application
                                                                             // at 20
              'A', 0,                                                        // its name at 40
              0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 66, 0, 0, 0, 2, 0, 2, 0, 68, 0, 0,
              0,                  // key at 42
              'K', 0, 'v', 0})},  // key name at 66, value at 68
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerializeIni(c.contents), c.expected) << c.name;
    }
}

TEST(IniFormat, RoundTripKeepsOrderNamesAndEveryValueByte) {
    const ProfileContents contents{{
        {"Zeta", {{"b", Text("second")}, {"a", Bytes{}}, {"z\x81\xE4", Hex({1, 0, 2, 0})}}},
        {"alpha", {{"Big", Bytes(65535, std::byte{0x5A})}}},
        {std::string(65534, 'n'), {{std::string(65534, 'k'), Hex({0})}}},
    }};
    const auto file = SerializeIni(contents);
    ASSERT_TRUE(file);
    EXPECT_EQ(ParseIni(*file), contents);
}

// Everything in another order than the writer's: values first, then names, key nodes in reverse,
// the second application's node before the first's; the reserved words hold junk.
TEST(IniFormat, ReaderFollowsOffsetsWhateverTheLayout) {
    prftest::RawIni ini;
    const Bytes binary = Hex({0x01, 0x00, 0x02});
    const auto binaryValue = ini.Add(binary);
    const auto textValue = ini.Add(Text("hello"));
    const auto secondName = ini.Add(Text("Second"));
    const auto firstName = ini.Add(Text("First"));
    const auto onlyName = ini.Add(Text("Only"));
    const auto appBName = ini.Add(Text("AppB"));
    const auto appAName = ini.Add(Text("AppA"));
    const auto secondKey = ini.AddNode(24);
    const auto firstKey = ini.AddNode(24);
    const auto onlyKey = ini.AddNode(24);
    const auto appB = ini.AddNode(20);
    const auto appA = ini.AddNode(20);
    ini.Key(firstKey, secondKey, 6, firstName, 6, textValue);
    ini.Key(secondKey, 0, 7, secondName, 3, binaryValue);
    ini.Key(onlyKey, 0, 5, onlyName, 0, 0);
    ini.Application(appA, appB, firstKey, 5, appAName);
    ini.Application(appB, 0, onlyKey, 5, appBName);
    prftest::Put32(ini.Raw(), appA + 8, 0xDEADBEEF);
    prftest::Put32(ini.Raw(), firstKey + 4, 0xDEADBEEF);

    const ProfileContents expected{{
        {"AppA", {{"First", Text("hello")}, {"Second", binary}}},
        {"AppB", {{"Only", Bytes{}}}},
    }};
    EXPECT_EQ(ParseIni(ini.Finish(appA)), expected);
}

// A profile with empty names, laid out byte by byte as the writer lays it out: the application
// "Apps" with the keys "First", "" and "Last" (an empty value), then the application "" with the
// key "k". Other writers store an empty name with length 0 and no bytes at all.
struct EmptyNamesFile {
    Bytes bytes;
    std::uint32_t emptyKey = 0;
    std::uint32_t lastKey = 0;
};

EmptyNamesFile WithEmptyNames(bool zeroAlone) {
    prftest::RawIni ini;
    const std::uint32_t emptyNameLength = zeroAlone ? 1 : 0;
    const auto apps = ini.AddNode(20);
    const auto appsName = ini.Add(Text("Apps"));
    const auto first = ini.AddNode(24);
    const auto firstName = ini.Add(Text("First"));
    const auto firstValue = ini.Add(Text("1"));
    const auto empty = ini.AddNode(24);
    const auto emptyName = zeroAlone ? ini.Add(Text("")) : 0;
    const auto emptyValue = ini.Add(Text("blank"));
    const auto last = ini.AddNode(24);
    const auto lastName = ini.Add(Text("Last"));
    const auto lastValue = ini.Add(Bytes{});
    const auto unnamed = ini.AddNode(20);
    const auto unnamedName = zeroAlone ? ini.Add(Text("")) : 0;
    const auto k = ini.AddNode(24);
    const auto kName = ini.Add(Text("k"));
    const auto kValue = ini.Add(Text("v"));
    ini.Application(apps, unnamed, first, 5, appsName);
    ini.Key(first, empty, 6, firstName, 2, firstValue);
    ini.Key(empty, last, emptyNameLength, emptyName, 6, emptyValue);
    ini.Key(last, 0, 5, lastName, 0, lastValue);
    ini.Application(unnamed, 0, k, emptyNameLength, unnamedName);
    ini.Key(k, 0, 2, kName, 2, kValue);
    return {ini.Finish(apps), empty, last};
}

// Another program's profile may hold empty names: they are read, kept in their place and written
// back as the writer writes every name, with its zero.
TEST(IniFormat, EmptyNamesAreReadAndWrittenBack) {
    const ProfileContents expected{{
        {"Apps", {{"First", Text("1")}, {"", Text("blank")}, {"Last", Bytes{}}}},
        {"", {{"k", Text("v")}}},
    }};
    const EmptyNamesFile writerLayout = WithEmptyNames(true);
    // An empty value reads no bytes, so where its offset points does not matter.
    Bytes farValue = writerLayout.bytes;
    prftest::Put32(farValue, writerLayout.lastKey + 20, 0xFFFFFFF0);
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"empty names as their zero alone", writerLayout.bytes},
        {"empty names of length 0", WithEmptyNames(false).bytes},
        {"an empty value pointing past the end", farValue},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseIni(c.file);
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(*parsed, expected) << c.name;
        EXPECT_EQ(SerializeIni(*parsed), writerLayout.bytes) << c.name;
    }
}

// Beside empty names, a chain that loops or leaves the file still makes the file unreadable.
TEST(IniFormat, BrokenChainsAreRefusedBesideEmptyNames) {
    const EmptyNamesFile valid = WithEmptyNames(true);
    const auto size = static_cast<std::uint32_t>(valid.bytes.size());
    struct Case {
        const char* name;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"key chain loops back to the empty key", valid.lastKey, valid.emptyKey},
        {"the empty key points to itself", valid.emptyKey, valid.emptyKey},
        {"key chain leaves the file", valid.emptyKey, size},
        {"application chain leaves the file", 20, size + 100},
        {"the empty name lies past the end", valid.emptyKey + 12, size},
    };
    for (const Case& c : cases) {
        Bytes damaged = valid.bytes;
        prftest::Put32(damaged, c.at, c.value);
        EXPECT_FALSE(ParseIni(damaged)) << c.name;
    }
}

// Random damage to a valid file: the reader never crashes (sanitizer builds watch every access),
// and whatever it accepts is a profile no larger than the file that can be written and read back.
TEST(IniFormat, RandomlyDamagedFilesAreReadSafelyOrRejected) {
    const ProfileContents base{{
        {"PM_Fonts", {{"Helv", Text("8.Helv")}, {"Courier", Text("10.Courier")}}},
        {"Binary", {{"Rect", Hex({0, 0, 0, 0, 0x20, 3, 0, 0})}, {"Empty", Bytes{}}}},
        {"Quorin", {{"Path", Text("C:\\QUORIN")}, {"Version", Hex({10, 0})}}},
    }};
    const Bytes valid = *SerializeIni(base);
    std::mt19937 random(20240611);
    const auto pick = [&random](std::size_t limit) {
        return std::uniform_int_distribution<std::size_t>(0, limit)(random);
    };
    int accepted = 0;
    int rejected = 0;
    for (int round = 0; round < 5000; ++round) {
        Bytes file = valid;
        for (std::size_t changes = 1 + pick(3); changes > 0 && file.size() > 4; --changes) {
            const std::size_t at = pick(file.size() - 4);
            const std::uint32_t interesting[] = {0,
                                                 1,
                                                 2,
                                                 20,
                                                 static_cast<std::uint32_t>(file.size()),
                                                 static_cast<std::uint32_t>(file.size() - 1),
                                                 static_cast<std::uint32_t>(pick(file.size())),
                                                 0xFFFF,
                                                 0xFFFFFFFF};
            switch (pick(4)) {
                case 0:
                    file[at] = static_cast<std::byte>(pick(255));
                    break;
                case 1:
                    prftest::Put32(file, at, interesting[pick(std::size(interesting) - 1)]);
                    break;
                case 2:
                    prftest::Put16(file, at, interesting[pick(std::size(interesting) - 1)]);
                    break;
                case 3:
                    file.resize(pick(file.size()));
                    break;
                default:
                    file.resize(file.size() + pick(64), static_cast<std::byte>(pick(255)));
                    break;
            }
        }
        // Mostly keep the header honest so that the damage reaches the nodes.
        if (file.size() >= 20 && pick(3) > 0) {
            prftest::Put32(file, 0, 0xFFFFFFFF);
            prftest::Put32(file, 8, static_cast<std::uint32_t>(file.size()));
        }
        const auto parsed = ParseIni(file);
        if (!parsed) {
            ++rejected;
            continue;
        }
        ++accepted;
        std::size_t stored = 0;
        for (const auto& application : parsed->applications) {
            stored += application.name.size();
            for (const auto& key : application.keys) {
                stored += key.name.size() + key.value.size();
            }
        }
        EXPECT_LE(stored, file.size()) << "round " << round;
        const auto written = SerializeIni(*parsed);
        ASSERT_TRUE(written);
        EXPECT_EQ(ParseIni(*written), parsed) << "round " << round;
    }
    // Both outcomes must occur, or the damage never reached the parser's checks.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(rejected, 100);
}

}  // namespace
