/*
 * Tests the Prf calls through HINI handles on a fixture machine that maps OS/2 paths to host
 * files. Most tests lay down a profile, open it, write or query through the handle, close it, and
 * then read the host file independently to see what was stored. An opened profile keeps its
 * changes in memory until PrfCloseProfile, so its file is checked after the close, whereas the
 * user and system profiles have fixed handles, are written at once and cannot be closed. The write
 * allowance set by PrfFailWritesAfterForTesting outlasts a single call, so the fixture lifts it
 * after each test.
 */
#include "platform/prf/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "PrfTestFiles.h"
#include "RunOs2Ini.h"
#include "platform/prf/FaultInjection.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTestProfile = "C:\\QUORIN\\TEST.INI";

class PrfTest : public ::testing::Test {
  protected:
    // Runs even when a test stopped at a failed ASSERT, so an allowance left in force cannot make
    // the writes of the next test fail.
    void TearDown() override { PrfFailWritesAfterForTesting(-1); }

    HINI Open(std::string_view os2Path = kTestProfile) {
        // The string_view need not end in a zero, so a std::string is made for the call. It lives
        // until the call returns.
        const HINI hini = PrfOpenProfile(0, std::string(os2Path).c_str());
        EXPECT_NE(hini, 0) << os2Path;
        return hini;
    }

    // Delivers the data, or nothing when a call fails. A missing application or key passes the
    // size query with size 0 and is turned down by the data query, while an invalid handle already
    // fails at the first. That keeps "missing" apart from "stored but empty", which gives an empty
    // string.
    static std::optional<std::string> Data(HINI hini, const char* app, const char* key) {
        ULONG size = 0;
        if (!PrfQueryProfileSize(hini, app, key, &size)) {
            return std::nullopt;
        }
        std::string data(size, '\0');
        if (!PrfQueryProfileData(hini, app, key, data.data(), &size)) {
            return std::nullopt;
        }
        // The size goes in as the room in the buffer and comes back as the number of bytes copied.
        data.resize(size);
        return data;
    }

    // An empty value still passes a pointer that is not null, so it is stored as empty; deleting
    // takes a null pointer and calls PrfWriteProfileData directly. Being static, it can be used in
    // lambdas that do not capture the fixture.
    static BOOL Write(HINI hini, const char* app, const char* key, const std::string& value) {
        return PrfWriteProfileData(hini, app, key, value.data(), static_cast<ULONG>(value.size()));
    }

    FixtureMachine machine;
};

TEST_F(PrfTest, OpenFindsFilesByTheirOs2NameAndCreatesMissingOnes) {
    WriteProfile(machine, "C:\\QUORIN\\quorin.ini",
                 {{"Path", {{"programPath", Sz("C:\\QUORIN")}}}});
    struct Case {
        const char* os2Path;
        const char* hostFile;  // the file that must exist afterwards, as the fixture maps it
    };
    // The first name differs from the file on disk in case, the second has no drive or folder, and
    // the third uses a small drive letter and forward slashes.
    const Case cases[] = {
        {"C:\\QUORIN\\QUORIN.INI", "C:\\QUORIN\\quorin.ini"},
        {"DIFF.INI", "DIFF.INI"},
        {"c:/quorin/OS2SAVE.INI", "C:\\QUORIN\\OS2SAVE.INI"},
    };
    for (const Case& c : cases) {
        const HINI hini = Open(c.os2Path);
        EXPECT_TRUE(PrfCloseProfile(hini)) << c.os2Path;
        // Checked after the close, because a missing file does not exist before it.
        EXPECT_TRUE(fs::is_regular_file(machine.HostPath(c.hostFile))) << c.os2Path;
    }
    // Closing without having written anything still leaves a valid, empty profile.
    EXPECT_EQ(ReadProfile(machine, "DIFF.INI"), ProfileMap{});
    // The file found under its other spelling must come through an open and close with its
    // contents kept.
    EXPECT_EQ(ReadProfile(machine, "C:\\QUORIN\\quorin.ini"),
              (ProfileMap{{"Path", {{"programPath", Sz("C:\\QUORIN")}}}}));

    // The open itself must report these with handle 0; the program would otherwise learn of it
    // only at the close, with its data already written to memory.
    for (const char* unusable : {"C:\\NOFOLDER\\X.INI", "Q:\\X.INI", "C:\\QUORIN"}) {
        EXPECT_EQ(PrfOpenProfile(0, unusable), 0) << unusable;
    }
    EXPECT_EQ(PrfOpenProfile(0, nullptr), 0);
}

// A missing file comes into being only at the close, whole: a program stopped between the open
// and the close leaves no empty or partial file. Until then the handle answers from memory.
TEST_F(PrfTest, AMissingFileIsCreatedByTheCloseWithWhatWasWritten) {
    const HINI hini = Open("C:\\QUORIN\\NEW.INI");
    ASSERT_TRUE(Write(hini, "App", "Key", "value"));
    // The value was written without a closing zero and comes back the same way: the data calls add
    // nothing.
    EXPECT_EQ(Data(hini, "App", "Key"), "value");
    EXPECT_FALSE(fs::exists(machine.HostPath("C:\\QUORIN\\NEW.INI")));
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_EQ(ReadProfile(machine, "C:\\QUORIN\\NEW.INI"),
              (ProfileMap{{"App", {{"Key", "value"}}}}));
}

// Damage a valid profile in one place each; the reader must refuse the file and leave it alone.
TEST_F(PrfTest, DamagedFilesAreRefusedAndLeftByteForByte) {
    // Two applications, and two keys in the first, give both chains a second node, which the cases
    // below need to bend a chain back or to repeat a name.
    WriteProfile(
        machine, kTestProfile,
        {{"App1", {{"Key1", Sz("one")}, {"Key2", Sz("two")}}}, {"App2", {{"K", Sz("x")}}}});
    const prftest::Bytes valid = prftest::ReadFile(machine.HostPath(kTestProfile));
    using prftest::Get32;
    using prftest::Put16;
    using prftest::Put32;
    // Offset 4 of the header holds the offset of the first application node, and offset 4 of that
    // node the offset of its first key. Both are read from the file, so the damage hits the right
    // place wherever the nodes lie.
    const auto firstApp = [](const prftest::Bytes& f) { return Get32(f, 4); };
    const auto firstKey = [&](const prftest::Bytes& f) { return Get32(f, firstApp(f) + 4); };
    // Offset 8 holds the file length. Correcting it after a cut gets the file past the length
    // check, so that the cut itself has to be discovered.
    const auto keepLength = [](prftest::Bytes& f) {
        Put32(f, 8, static_cast<std::uint32_t>(f.size()));
    };
    struct Case {
        const char* name;
        std::function<void(prftest::Bytes&)> damage;
    };
    // Apart from the first three, the cases damage fields inside an otherwise whole file. For the
    // looping applications, the node at 20 names the second one, whose next field is set back to
    // 20, so a reader without a loop check would go round forever. In "App1" the byte at index 4
    // is the closing zero, which becomes an X. In "App2" index 3 is the digit, and changing it to
    // 1 makes two applications named App1.
    const Case cases[] = {
        {"empty file", [](auto& f) { f.clear(); }},
        {"not an INI file",
         [](auto& f) { f = prftest::ToBytes("[PM_Fonts]\r\nHelv=8.Helv\r\n\x1a"); }},
        {"truncated", [](auto& f) { f.resize(f.size() - 3); }},
        {"truncated, header adjusted",
         [&](auto& f) {
             f.resize(f.size() - 3);
             keepLength(f);
         }},
        {"header lies about the length", [](auto& f) { Put32(f, 8, Get32(f, 8) + 1); }},
        {"wrong signature", [](auto& f) { Put32(f, 0, 0xFFFFFFFE); }},
        {"first application inside the header", [](auto& f) { Put32(f, 4, 4); }},
        {"application offset beyond the end", [](auto& f) { Put32(f, 4, 0x7FFFFFF0); }},
        {"name offset beyond the end",
         [&](auto& f) { Put32(f, firstApp(f) + 16, static_cast<std::uint32_t>(f.size())); }},
        {"value length runs past the end",
         [&](auto& f) {
             // The value length is stored twice. Both copies get the same number, so they agree
             // and only the range check can refuse the file.
             Put16(f, firstKey(f) + 16, 0xFFFF);
             Put16(f, firstKey(f) + 18, 0xFFFF);
         }},
        {"the two name lengths disagree", [&](auto& f) { Put16(f, firstApp(f) + 14, 3); }},
        {"name without its zero",
         [&](auto& f) { f[Get32(f, firstApp(f) + 16) + 4] = std::byte{'X'}; }},
        {"application chain loops back", [&](auto& f) { Put32(f, Get32(f, 20), 20); }},
        {"application points to itself", [&](auto& f) { Put32(f, firstApp(f), firstApp(f)); }},
        {"key chain loops back", [&](auto& f) { Put32(f, Get32(f, firstKey(f)), firstKey(f)); }},
        {"two applications of one name",
         [&](auto& f) { f[Get32(f, Get32(f, firstApp(f)) + 16) + 3] = std::byte{'1'}; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the damages do not add up.
        prftest::Bytes damaged = valid;
        c.damage(damaged);
        prftest::WriteFile(machine.HostPath(kTestProfile), damaged);
        EXPECT_EQ(PrfOpenProfile(0, std::string(kTestProfile).c_str()), 0) << c.name;
        // Refusing is not enough: the bytes must also be the same as before, with nothing repaired
        // or replaced by an empty profile.
        EXPECT_EQ(prftest::ReadFile(machine.HostPath(kTestProfile)), damaged) << c.name;
    }
}

TEST_F(PrfTest, NameListsAndSizes) {
    WriteProfile(machine, "C:\\QUORIN\\EMPTY.INI", {});
    const HINI empty = Open("C:\\QUORIN\\EMPTY.INI");
    const HINI hini = Open();
    // Passed with its length, because a std::string made from this literal would end at the zero
    // in the middle.
    ASSERT_TRUE(PrfWriteProfileData(hini, "Zeta", "b", "\x01\x00\x02", 3));
    ASSERT_TRUE(Write(hini, "Zeta", "a", Sz("text")));
    ASSERT_TRUE(Write(hini, "alpha", "k", ""));
    struct Case {
        const char* name;
        HINI hini;
        const char* app;
        const char* key;
        std::optional<std::string> expected;  // what PrfQueryProfileData delivers; nothing: FALSE
        ULONG expectedSize;
    };
    // A list is its names, each closed by a zero, and one more zero at the end: "Zeta" takes 5
    // bytes, "alpha" 6 and the end 1, together 12. An empty list has not even the last zero and a
    // size of 0. The size call succeeds with 0 for names that do not exist, so it cannot tell them
    // from an empty value; the data call can, since it returns FALSE for them.
    const Case cases[] = {
        {"application list, in order of writing", hini, nullptr, nullptr,
         std::string("Zeta\0alpha\0\0", 12), 12},
        {"key list, in order of writing", hini, "Zeta", nullptr, std::string("b\0a\0\0", 5), 5},
        {"a value with a zero inside", hini, "Zeta", "b", std::string("\x01\x00\x02", 3), 3},
        {"an empty value", hini, "alpha", "k", std::string(), 0},
        {"no applications: an empty list", empty, nullptr, nullptr, std::string(), 0},
        {"missing application", hini, "Missing", nullptr, std::nullopt, 0},
        {"missing key", hini, "Zeta", "missing", std::nullopt, 0},
        {"names match exactly", hini, "ZETA", nullptr, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // A value that is no expected size, so a call that leaves it alone is noticed.
        ULONG size = 99;
        EXPECT_TRUE(PrfQueryProfileSize(c.hini, c.app, c.key, &size)) << c.name;
        EXPECT_EQ(size, c.expectedSize) << c.name;
        std::string buffer(64, '?');
        size = static_cast<ULONG>(buffer.size());
        const BOOL found = PrfQueryProfileData(c.hini, c.app, c.key, buffer.data(), &size);
        EXPECT_EQ(found, c.expected ? TRUE : FALSE) << c.name;
        if (c.expected && found) {
            EXPECT_EQ(buffer.substr(0, size), *c.expected) << c.name;
        }
    }
    // A buffer too small takes what fits and says how much that was.
    char two[2] = {};
    ULONG size = sizeof two;
    // Cutting counts as success and no zero is added, so the two bytes are plain data and not a C
    // string.
    EXPECT_TRUE(PrfQueryProfileData(hini, "Zeta", "a", two, &size));
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(std::string(two, 2), "te");
    EXPECT_TRUE(PrfCloseProfile(hini));
    EXPECT_TRUE(PrfCloseProfile(empty));
}

TEST_F(PrfTest, WritesAndDeletes) {
    const ProfileMap start = {{"A", {{"k1", Sz("1")}, {"k2", Sz("2")}}}, {"B", {{"k", Sz("b")}}}};
    // A length field has 16 bits and holds at most 65535. A value of that many bytes still fits,
    // but a name of that many characters does not, as its closing zero brings it to 65536.
    const std::string longName(65535, 'n');
    const std::string maxValue(65535, 'v');
    struct Case {
        const char* name;
        std::function<BOOL(HINI)> write;
        BOOL expected;
        ProfileMap after;
    };
    // Null data deletes and a null key widens that to the whole application; an empty value is
    // data and is stored. Deleting something that is not there reports TRUE, while a call with a
    // bad name, too much data or data without a key reports FALSE and must leave the start
    // contents.
    const Case cases[] = {
        {"new key in an existing application",
         [](HINI h) { return Write(h, "A", "k3", Sz("3")); },
         TRUE,
         {{"A", {{"k1", Sz("1")}, {"k2", Sz("2")}, {"k3", Sz("3")}}}, {"B", {{"k", Sz("b")}}}}},
        {"new application",
         [](HINI h) { return Write(h, "C", "k", "\x0a"); },
         TRUE,
         {{"A", {{"k1", Sz("1")}, {"k2", Sz("2")}}},
          {"B", {{"k", Sz("b")}}},
          {"C", {{"k", "\x0a"}}}}},
        {"value replaced",
         [](HINI h) { return Write(h, "A", "k1", Sz("one")); },
         TRUE,
         {{"A", {{"k1", Sz("one")}, {"k2", Sz("2")}}}, {"B", {{"k", Sz("b")}}}}},
        {"empty value stored as empty",
         [](HINI h) { return Write(h, "B", "k", ""); },
         TRUE,
         {{"A", {{"k1", Sz("1")}, {"k2", Sz("2")}}}, {"B", {{"k", ""}}}}},
        {"no data deletes the key",
         [](HINI h) { return PrfWriteProfileData(h, "A", "k1", nullptr, 0); },
         TRUE,
         {{"A", {{"k2", Sz("2")}}}, {"B", {{"k", Sz("b")}}}}},
        {"deleting the last key deletes the application",
         [](HINI h) { return PrfWriteProfileData(h, "B", "k", nullptr, 0); },
         TRUE,
         {{"A", {{"k1", Sz("1")}, {"k2", Sz("2")}}}}},
        {"no key and no data deletes the application",
         [](HINI h) { return PrfWriteProfileData(h, "A", nullptr, nullptr, 0); },
         TRUE,
         {{"B", {{"k", Sz("b")}}}}},
        {"deleting what is not there changes nothing",
         [](HINI h) { return PrfWriteProfileData(h, "X", nullptr, nullptr, 0); }, TRUE, start},
        {"largest value",
         [&](HINI h) { return Write(h, "B", "k", maxValue); },
         TRUE,
         {{"A", {{"k1", Sz("1")}, {"k2", Sz("2")}}}, {"B", {{"k", maxValue}}}}},
        {"value too long", [&](HINI h) { return Write(h, "B", "k", maxValue + "v"); }, FALSE,
         start},
        {"name too long", [&](HINI h) { return Write(h, longName.c_str(), "k", "v"); }, FALSE,
         start},
        {"empty name", [](HINI h) { return Write(h, "", "k", "v"); }, FALSE, start},
        {"no application", [](HINI h) { return Write(h, nullptr, "k", "v"); }, FALSE, start},
        {"data but no key", [](HINI h) { return Write(h, "A", nullptr, "v"); }, FALSE, start},
    };
    for (const Case& c : cases) {
        // Each case begins from the same file, as the one before has changed it.
        WriteProfile(machine, kTestProfile, start);
        const HINI hini = Open();
        EXPECT_EQ(c.write(hini), c.expected) << c.name;
        EXPECT_TRUE(PrfCloseProfile(hini)) << c.name;
        // Read after the close, which also shows that a refused write left nothing behind in
        // memory for the close to store.
        EXPECT_EQ(ReadProfile(machine, kTestProfile), c.after) << c.name;
    }
}

TEST_F(PrfTest, OrderOfFirstWritingIsKept) {
    WriteProfile(machine, kTestProfile, {{"Middle", {{"b", "1"}, {"a", "2"}}}});
    const HINI hini = Open();
    ASSERT_TRUE(Write(hini, "Zeta", "k", "z"));
    ASSERT_TRUE(Write(hini, "Alpha", "k", "a"));
    ASSERT_TRUE(Write(hini, "Middle", "b", "replaced"));
    ASSERT_TRUE(Write(hini, "Middle", "0", "new"));
    // Deleting an application gives up its place. Zeta was written before Alpha, but comes back
    // behind it when written again.
    ASSERT_TRUE(PrfWriteProfileData(hini, "Zeta", nullptr, nullptr, 0));
    ASSERT_TRUE(Write(hini, "Zeta", "k", "again"));
    // "Middle", "Alpha" and "Zeta" take 7, 6 and 5 bytes with their zeros, and the end of the list
    // one more: 19.
    EXPECT_EQ(Data(hini, nullptr, nullptr), std::string("Middle\0Alpha\0Zeta\0\0", 19));
    // The literal is split before the key named 0, because "\00" in one piece would be read as a
    // single octal escape and the key would vanish from the expected text.
    EXPECT_EQ(Data(hini, "Middle", nullptr), std::string("a\0b\0"
                                                         "0\0\0",
                                                         7));
    ASSERT_TRUE(PrfCloseProfile(hini));
    // A vector of names is compared here, so the order in the file counts and not just which
    // applications are there.
    EXPECT_EQ(ReadProfileApplications(machine, kTestProfile),
              (std::vector<std::string>{"Middle", "Alpha", "Zeta"}));
}

TEST_F(PrfTest, QueryStringCopiesWhatFitsOrTheDefault) {
    WriteProfile(machine, kTestProfile,
                 {{"Path", {{"programPath", Sz("C:\\QUORIN")}, {"raw", "abc"}, {"empty", ""}}}});
    const HINI hini = Open();
    struct Case {
        const char* name;
        const char* app;
        const char* key;
        const char* defaultValue;
        ULONG bufferSize;
        ULONG expected;
        std::string expectedText;
    };
    // The result counts the closing zero: "C:\QUORIN" has 9 characters and gives 10. A buffer of 4
    // takes three characters and the zero. A value stored without a zero gets one, so "abc" gives
    // 4. An empty value is found, gives 1 and does not fall back to the default; only a missing
    // key or application does, and without a default the result is 0.
    const Case cases[] = {
        {"stored string", "Path", "programPath", "Fehler", 64, 10, "C:\\QUORIN"},
        {"cut to the buffer", "Path", "programPath", "Fehler", 4, 4, "C:\\"},
        {"room for the zero only", "Path", "programPath", "Fehler", 1, 1, ""},
        {"a value without its zero", "Path", "raw", nullptr, 64, 4, "abc"},
        {"an empty value", "Path", "empty", "Fehler", 64, 1, ""},
        {"missing key: the default", "Path", "missing", "Fehler", 64, 7, "Fehler"},
        {"missing application: the default, cut", "Nope", "k", "Fehler", 3, 3, "Fe"},
        {"missing key without default", "Path", "missing", nullptr, 64, 0, ""},
        {"no buffer room at all", "Path", "programPath", "Fehler", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // One byte more than the largest buffer size in the cases, so the byte just behind the
        // stated size exists in each of them.
        std::string buffer(65, '?');
        const ULONG copied =
            PrfQueryProfileString(hini, c.app, c.key, c.defaultValue, buffer.data(), c.bufferSize);
        EXPECT_EQ(copied, c.expected) << c.name;
        if (copied > 0) {
            // The comparison takes in the zero at the end, which shows that a cut string is closed
            // as well.
            EXPECT_EQ(buffer.substr(0, copied), c.expectedText + '\0') << c.name;
        }
        // The byte behind the stated size must keep its mark. For size 0 that is the first byte,
        // so nothing may be written at all.
        EXPECT_EQ(buffer[c.bufferSize], '?') << c.name << ": wrote past the buffer";
    }
    EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(PrfTest, InvalidHandlesFail) {
    const HINI hini = Open();
    ASSERT_TRUE(PrfCloseProfile(hini));
    ULONG size = 0;
    char buffer[8];
    // No handle at all, one that was valid until its close, and a number that no open in this test
    // returned.
    for (const HINI invalid : {HINI{0}, hini, HINI{12345}}) {
        EXPECT_FALSE(PrfCloseProfile(invalid));
        EXPECT_FALSE(PrfQueryProfileSize(invalid, nullptr, nullptr, &size));
        // Set again for each handle, since the size query before it was given the same variable.
        size = sizeof buffer;
        EXPECT_FALSE(PrfQueryProfileData(invalid, nullptr, nullptr, buffer, &size));
        // An invalid handle is not treated like a missing key: the default "d" is not delivered
        // and the result is 0.
        EXPECT_EQ(PrfQueryProfileString(invalid, "a", "k", "d", buffer, sizeof buffer), 0u);
        EXPECT_FALSE(Write(invalid, "a", "k", "v"));
    }
    // The fixed handles belong to the machine and not to a caller, so closing them is refused
    // although they can be used for queries.
    EXPECT_FALSE(PrfCloseProfile(HINI_USERPROFILE));
    EXPECT_FALSE(PrfCloseProfile(HINI_SYSTEMPROFILE));

    // Without USER_INI in CONFIG.SYS there is no user profile.
    machine.WriteHostFile("C:\\CONFIG.SYS", "SET SYSTEM_INI=C:\\OS2\\OS2SYS.INI\r\n");
    // The new CONFIG.SYS counts from the next boot. After it the user handle fails while the
    // system handle goes on working, so the two do not depend on each other.
    machine.Reboot();
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, nullptr, nullptr, &size));
    EXPECT_TRUE(PrfQueryProfileSize(HINI_SYSTEMPROFILE, nullptr, nullptr, &size));
}

TEST_F(PrfTest, OpenedProfilesAreWrittenAtCloseLiveProfilesAtOnce) {
    WriteLiveProfiles(machine, {{"User", {{"k", "u"}}}}, {{"System", {{"k", "s"}}}});
    WriteProfile(machine, kTestProfile, {});
    const HINI first = Open();
    const HINI second = Open();

    ASSERT_TRUE(Write(first, "Opened", "k", "v"));
    EXPECT_EQ(Data(second, "Opened", "k"), "v") << "two handles share one copy";
    // The second handle already sees the value, but the file must still be empty: sharing happens
    // in memory, not through the disk.
    EXPECT_EQ(ReadProfile(machine, kTestProfile), ProfileMap{});

    ASSERT_TRUE(Write(HINI_USERPROFILE, "Live", "k", "now"));
    EXPECT_EQ(ReadProfile(machine, kUserProfile),
              (ProfileMap{{"User", {{"k", "u"}}}, {"Live", {{"k", "now"}}}}));
    ASSERT_TRUE(PrfWriteProfileData(HINI_SYSTEMPROFILE, "System", nullptr, nullptr, 0));
    // Deleting the last application leaves a valid empty profile, not a missing file.
    EXPECT_EQ(ReadProfile(machine, kSystemProfile), ProfileMap{});

    EXPECT_TRUE(PrfCloseProfile(first));
    // The first close stores the changes even though another handle on the same profile is still
    // open.
    EXPECT_EQ(ReadProfile(machine, kTestProfile), (ProfileMap{{"Opened", {{"k", "v"}}}}));
    // Closing one handle must not take the shared copy away from the other.
    EXPECT_EQ(Data(second, "Opened", "k"), "v");
    EXPECT_TRUE(PrfCloseProfile(second));
}

TEST_F(PrfTest, LiveProfilesFollowTheMachineBooted) {
    WriteLiveProfiles(machine, {{"First", {{"k", "1"}}}});
    EXPECT_EQ(Data(HINI_USERPROFILE, nullptr, nullptr), std::string("First\0\0", 7));
    {
        // Setting up a second machine makes it the current one. The same fixed handle must then
        // answer from its user profile, without data kept from the first.
        FixtureMachine other;
        WriteLiveProfiles(other, {{"Second", {{"k", "2"}}}});
        EXPECT_EQ(Data(HINI_USERPROFILE, nullptr, nullptr), std::string("Second\0\0", 8));
    }
    // The end of the inner machine does not bring the outer one back by itself here; it is booted
    // again before its profile is asked for.
    machine.Reboot();
    EXPECT_EQ(Data(HINI_USERPROFILE, nullptr, nullptr), std::string("First\0\0", 7));
}

TEST_F(PrfTest, TwoThreadsWritingOneOpenedProfileLoseNothing) {
    const HINI hini = Open();
    // The threads share one handle and write to different applications. The size query after each
    // write walks the key list while the other thread may be adding to the same profile.
    const auto writeKeys = [hini](const char* app) {
        for (int i = 0; i < 200; ++i) {
            const std::string key = "Key" + std::to_string(i);
            EXPECT_TRUE(Write(hini, app, key.c_str(), std::to_string(i)));
            ULONG size = 0;
            EXPECT_TRUE(PrfQueryProfileSize(hini, app, nullptr, &size));
        }
    };
    std::thread first(writeKeys, "Thread1");
    std::thread second(writeKeys, "Thread2");
    first.join();
    second.join();
    ASSERT_TRUE(PrfCloseProfile(hini));
    const ProfileMap written = ReadProfile(machine, kTestProfile);
    ASSERT_EQ(written.size(), 2u);
    for (const auto& [app, keys] : written) {
        // Both threads use the same key names, so 200 keys in each application show that no write
        // was lost and none went to the wrong one.
        EXPECT_EQ(keys.size(), 200u) << app;
    }
}

// Another program (os2ini) changes a profile this process holds: each side sees the other's
// change, and neither write loses the other's.
TEST_F(PrfTest, AnotherProcessEditingAProfileInUseLosesNothing) {
    WriteLiveProfiles(machine, {{"Before", {{"k", "0"}}}});
    const std::string userFile = machine.HostPath(kUserProfile);
    ULONG size = 0;
    // This query comes first so that the process has already read the profile when os2ini changes
    // it; otherwise the next query could see the change simply by reading for the first time.
    ASSERT_TRUE(PrfQueryProfileSize(HINI_USERPROFILE, nullptr, nullptr, &size));

    ASSERT_EQ(prftest::RunOs2Ini({"set", userFile, "Theirs", "k", "1"}).exitCode, 0);
    EXPECT_EQ(Data(HINI_USERPROFILE, "Theirs", "k"), Sz("1"));
    // This write starts from a copy that must include "Theirs", or storing it would wipe out what
    // os2ini has just written.
    ASSERT_TRUE(Write(HINI_USERPROFILE, "Mine", "k", Sz("2")));
    EXPECT_EQ(prftest::RunOs2Ini({"get", userFile, "Mine", "k"}).out, "2");
    EXPECT_EQ(ReadProfile(machine, kUserProfile), (ProfileMap{{"Before", {{"k", "0"}}},
                                                              {"Theirs", {{"k", Sz("1")}}},
                                                              {"Mine", {{"k", Sz("2")}}}}));

    const HINI opened = Open();
    // The write waits in memory and the file does not exist yet, so os2ini creates it with
    // "Theirs" alone. The close must then add "Mine" to that file instead of putting its own copy
    // in its place.
    ASSERT_TRUE(Write(opened, "Mine", "k", Sz("3")));
    ASSERT_EQ(
        prftest::RunOs2Ini({"set", machine.HostPath(kTestProfile), "Theirs", "k", "4"}).exitCode,
        0);
    ASSERT_TRUE(PrfCloseProfile(opened));
    EXPECT_EQ(ReadProfile(machine, kTestProfile),
              (ProfileMap{{"Mine", {{"k", Sz("3")}}}, {"Theirs", {{"k", Sz("4")}}}}));
}

TEST_F(PrfTest, WritesFailOnceTheTestAllowanceIsUsedUp) {
    const HINI hini = Open();
    PrfFailWritesAfterForTesting(2);
    EXPECT_TRUE(Write(hini, "A", "k1", "1"));
    // Data without a key is refused before the allowance is counted, so the second of the two
    // writes is still available for k2.
    EXPECT_FALSE(Write(hini, "A", nullptr, "invalid calls do not count"));
    EXPECT_TRUE(Write(hini, "A", "k2", "2"));
    EXPECT_FALSE(Write(hini, "A", "k3", "3"));
    // Deletes draw on the same allowance as writes, so this one fails too and application A stays.
    EXPECT_FALSE(PrfWriteProfileData(hini, "A", nullptr, nullptr, 0));
    PrfFailWritesAfterForTesting(-1);
    EXPECT_TRUE(Write(hini, "B", "k", "4"));
    ASSERT_TRUE(PrfCloseProfile(hini));
    // k3 is missing and A is still there: the refused calls changed nothing in memory that the
    // close could have stored.
    EXPECT_EQ(ReadProfile(machine, kTestProfile),
              (ProfileMap{{"A", {{"k1", "1"}, {"k2", "2"}}}, {"B", {{"k", "4"}}}}));
}

}  // namespace
