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
