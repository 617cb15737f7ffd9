/*
 * Checks the os2ini command as a user runs it: the tests pass arguments to RunOs2Ini and look at
 * the exit code, the output and the file left behind. The fixture writes a fresh profile through
 * the store before every test, and changes are read back with ParseIni, so the command is not
 * judged by its own output alone. Exit code 0 is success, 1 a file or entry that cannot be used, 2
 * a usage error. Some tables run their cases in order on one file, so a later case sees what
 * earlier ones changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "PrfTestFiles.h"
#include "RunOs2Ini.h"
#include "platform/prf/IniFormat.h"
#include "platform/prf/ProfileStore.h"

namespace {

namespace fs = std::filesystem;
using prf::Bytes;
using prf::ProfileContents;
using prftest::RunOs2Ini;
using prftest::Text;
using prftest::ToBytes;

class Os2IniTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Written through the store, as the program writes profiles.
        const auto profile = prf::SharedProfile::Open(file, prf::MissingFile::Create);
        ASSERT_TRUE(profile);
        // The order here is the file order that list and dump are compared with. The values differ
        // in how dump has to show them: plain text, no bytes at all, bytes with control
        // characters, and UTF-8 beyond ASCII.
        for (const prf::ProfileEdit& edit : std::initializer_list<prf::ProfileEdit>{
                 {"PM_Fonts", "Helv", Text("8.Helv")},
                 {"PM_Fonts", "Empty", Bytes{}},
                 {"Quorin", "Version", Bytes{std::byte{10}, std::byte{0}}},
                 {"Quorin", "Path", Text("C:\\QUORIN")},
                 {"Quorin", "Tab", Text("a\tb")},
                 {"Quorin", "Umlaut",
                  Text("Gr\xC3\xB6\xC3\x9F"
                       "e")},
             }) {
            ASSERT_TRUE(profile->Edit(edit));
        }
        // The command opens the file itself, so the edits have to be on disk before a test starts.
        ASSERT_TRUE(profile->Flush());
    }

    // Reads the file anew on each call, so it sees what the last command wrote. A file that does
    // not parse comes back as an empty profile.
    ProfileContents OnDisk() const {
        return prf::ParseIni(prftest::ReadFile(file)).value_or(ProfileContents{});
    }

    prftest::TempDir dir;
    std::string file = dir.File("OS2.INI");
};

TEST_F(Os2IniTest, ListAndDumpShowEverythingInFileOrder) {
    const auto list = RunOs2Ini({"list", file});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, "PM_Fonts\nQuorin\n");

    const auto dump = RunOs2Ini({"dump", file});
    EXPECT_EQ(dump.exitCode, 0);
    // Path is text, so it is quoted without its closing zero, and its backslash is not doubled.
    // The tab in Tab puts that value in hex, where the zero shows: 61 09 62 00. A value of no
    // bytes is a bare "hex:".
    EXPECT_EQ(dump.out,
              "[PM_Fonts]\n"
              "  Helv = \"8.Helv\"\n"
              "  Empty = hex:\n"
              "[Quorin]\n"
              "  Version = hex: 0a 00\n"
              "  Path = \"C:\\QUORIN\"\n"
              "  Tab = hex: 61 09 62 00\n"
              "  Umlaut = \"Gr\xC3\xB6\xC3\x9F"
              "e\"\n");
    EXPECT_EQ(dump.err, "");
}

// Names and text may hold any byte but zero; listed or dumped, their control characters are
// escaped, so a profile cannot forge lines or send escape sequences to the terminal. Get prints
// the bytes as they are, for scripts.
TEST_F(Os2IniTest, ListAndDumpEscapeControlCharacters) {
    {
        const auto profile = prf::SharedProfile::Open(file, prf::MissingFile::Fail);
        ASSERT_TRUE(profile);
        ASSERT_TRUE(profile->EditAndWrite({"Evil\x1b[2J", "K\nQuorin", Text("v\xC2\x9B")}));
    }
    EXPECT_EQ(RunOs2Ini({"list", file}).out, "PM_Fonts\nQuorin\nEvil\\x1B[2J\n");
    const auto dump = RunOs2Ini({"dump", file}).out;
    // C2 9B is the UTF-8 form of the control character U+009B, so both bytes are escaped although
    // neither is below 0x20. The line break in the key becomes \x0A, which keeps the entry on one
    // line.
    EXPECT_NE(dump.find("[Evil\\x1B[2J]\n  K\\x0AQuorin = \"v\\xC2\\x9B\"\n"), std::string::npos)
        << dump;
}

// Profiles of other programs may hold empty names: os2ini shows them, reaches them by "", and a
// change elsewhere in the file keeps them.
TEST_F(Os2IniTest, EmptyNamesAreShownReachedAndKept) {
    const std::string other = dir.File("OTHER.INI");
    const ProfileContents contents{{
        {"Apps", {{"First", Text("1")}, {"", Text("blank")}}},
        {"", {{"k", Text("v")}}},
    }};
    // Written with SerializeIni because the set command refuses empty names.
    prftest::WriteFile(other, *prf::SerializeIni(contents));
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    // The set case comes last: the cases share the file, and its new key would otherwise appear in
    // the dump. An empty application name is an empty line in list and [] in dump.
    const Case cases[] = {
        {{"list", other}, "Apps\n\n"},
        {{"dump", other}, "[Apps]\n  First = \"1\"\n   = \"blank\"\n[]\n  k = \"v\"\n"},
        {{"get", other, "Apps", ""}, "blank"},
        {{"get", other, "", "k"}, "v"},
        {{"set", other, "Apps", "Next", "2"}, ""},
    };
    for (const Case& c : cases) {
        const auto run = RunOs2Ini(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[0];
    }
    ProfileContents expected = contents;
    expected.applications[0].keys.push_back({"Next", Text("2")});
    EXPECT_EQ(prf::ParseIni(prftest::ReadFile(other)), expected);
}

TEST_F(Os2IniTest, GetPrintsTheValueBytes) {
    struct Case {
        const char* key;
        std::string expected;
    };
    // Text loses its closing zero, other values are printed whole: Tab, which dump shows in hex,
    // keeps all 4 bytes. The lengths are given because a string built from a literal alone would
    // end at its first zero.
    const Case cases[] = {
        {"Path", "C:\\QUORIN"},
        {"Version", std::string("\x0a\x00", 2)},
        {"Tab", std::string("a\tb\0", 4)},
    };
    for (const Case& c : cases) {
        const auto run = RunOs2Ini({"get", file, "Quorin", c.key});
        EXPECT_EQ(run.exitCode, 0) << c.key;
        EXPECT_EQ(run.out, c.expected) << c.key;
    }
}

TEST_F(Os2IniTest, SetAndDeleteChangeTheFile) {
    struct Case {
        std::vector<std::string> args;
        const char* app;
        const char* key;
        std::optional<Bytes> expected;  // the value afterwards; nothing: gone
    };
    // The cases build on one another: Path is set first and deleted later. An empty VALUE stores
    // one zero byte, but with --hex no byte at all. Hex bytes may be spaced, so "0a00 ff" is three
    // bytes.
    const Case cases[] = {
        {{"set", file, "Quorin", "Path", "D:\\NEU"}, "Quorin", "Path", Text("D:\\NEU")},
        {{"set", file, "New", "Key", ""}, "New", "Key", Text("")},
        {{"set", "--hex", file, "Bin", "Rect", "0a00 ff"},
         "Bin",
         "Rect",
         Bytes{std::byte{0x0A}, std::byte{0}, std::byte{0xFF}}},
        {{"set", "--hex", file, "Bin", "Nothing", ""}, "Bin", "Nothing", Bytes{}},
        {{"delete", file, "Quorin", "Path"}, "Quorin", "Path", std::nullopt},
        {{"delete", file, "PM_Fonts"}, "PM_Fonts", nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto run = RunOs2Ini(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args[1] << ' ' << c.app << ": " << run.err;
        EXPECT_EQ(prf::QueryContents(OnDisk(), c.app, c.key), c.expected) << c.app;
    }
    // The rest is still there.
    EXPECT_EQ(prf::QueryContents(OnDisk(), "Quorin", "Version"),
              (Bytes{std::byte{10}, std::byte{0}}));

    const std::string created = dir.File("NEW.INI");
    EXPECT_EQ(RunOs2Ini({"set", created, "A", "k", "v"}).exitCode, 0);
    EXPECT_EQ(RunOs2Ini({"get", created, "A", "k"}).out, "v");
}

TEST_F(Os2IniTest, BadArgumentsAndUnusableFilesAreReported) {
    // None of the cases may touch the profile, so its bytes are compared again at the end.
    const Bytes before = prftest::ReadFile(file);
    prftest::WriteFile(dir.File("CONFIG.SYS"), ToBytes("SET USER_INI=C:\\OS2\\OS2.INI\r\n"));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;  // part of what is printed on stderr
    };
    // "0g" has a character that is not a hex digit, "0a0" an odd number of digits. An empty name
    // is refused by set, though get accepts one.
    const Case cases[] = {
        {{}, 2, "os2ini: a command is missing (see os2ini --help)\n"},
        {{"show", file}, 2, "os2ini: unknown command 'show' (see os2ini --help)\n"},
        {{"get", file, "Quorin"}, 2, "os2ini: get takes FILE APP KEY (see os2ini --help)\n"},
        {{"set", file, "A", "k"}, 2, "set takes [--hex] FILE APP KEY VALUE"},
        {{"delete", file}, 2, "delete takes FILE APP [KEY]"},
        {{"set", "--hex", file, "A", "k", "0g"}, 2, "not hex bytes: 0g"},
        {{"set", "--hex", file, "A", "k", "0a0"}, 2, "not hex bytes"},
        {{"set", file, "", "k", "v"}, 2, "names must be 1 to 65534 bytes"},
        {{"list", dir.File("MISSING.INI")}, 1, "MISSING.INI: no such file"},
        {{"delete", dir.File("MISSING.INI"), "A"}, 1, "no such file"},
        {{"dump", dir.File("CONFIG.SYS")}, 1, "CONFIG.SYS: not a profile"},
        {{"set", dir.File("CONFIG.SYS"), "A", "k", "v"}, 1, "not a profile"},
        {{"list", dir.Path().string()}, 1, "cannot be read"},
        {{"set", dir.File("NOFOLDER/X.INI"), "A", "k", "v"}, 1, "cannot be created"},
        {{"get", file, "Quorin", "Missing"}, 1, "no key \"Missing\" in application \"Quorin\""},
        {{"delete", file, "Quorin", "Missing"}, 1, "no key \"Missing\""},
        {{"delete", file, "Missing"}, 1, "no application \"Missing\""},
    };
    for (const Case& c : cases) {
        // The first case has no arguments, so args[0] must not be read for it.
        const std::string what = c.args.empty() ? "(none)" : c.args[0] + " " + c.message;
        const auto run = RunOs2Ini(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << what << "\n" << run.err;
        if (c.exitCode == 2) {  // a usage error is one line
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << what << run.err;
        }
        EXPECT_EQ(run.out, "") << what;
    }
    EXPECT_EQ(prftest::ReadFile(file), before);
    // Unlike set, list and delete must not create the file they fail to find.
    EXPECT_FALSE(fs::exists(dir.File("MISSING.INI")));
    EXPECT_EQ(prftest::ReadFile(dir.File("CONFIG.SYS")),
              ToBytes("SET USER_INI=C:\\OS2\\OS2.INI\r\n"));
}

}  // namespace
