/*
 * Runs the CONFIG.SYS comparison on files written to a fixture machine and checks its three
 * outputs: the lines sent to a window, the lines in CONFIG.DIF and the message boxes. The fixture
 * holds the machine and the receiving window and plants an old CONFIG.DIF; each test then sets up
 * its two sources, calls Compare() and reads the outputs. One table feeds the tests with readable
 * sources, another those with unreadable ones, and two single tests cover a blocked result file
 * and a very large input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "FixtureMachine.h"
#include "LineWindow.h"
#include "config/ConfigCompare.h"
#include "core/Notifications.h"

namespace {

constexpr const char* kCurrent = "C:\\CONFIG.SYS";
constexpr const char* kSaved = "C:\\QUORIN\\CONFIG.SAV";
constexpr const char* kResult = "C:\\QUORIN\\CONFIG.DIF";

using Texts = std::vector<std::string>;

std::vector<AddedLine> ConfigListLines(const Texts& texts) {
    std::vector<AddedLine> lines;
    for (const std::string& text : texts) {
        lines.push_back({ID_CONFIG_LIST, text});
    }
    return lines;
}

// The form of CONFIG.DIF: a zero byte after every line, the last included, so {"a", "b"} gives
// four bytes and no lines give an empty file.
std::string ZeroTerminated(const Texts& texts) {
    std::string bytes;
    for (const std::string& text : texts) {
        bytes += text;
        bytes += '\0';
    }
    return bytes;
}

class ConfigCompareTest : public ::testing::Test {
  protected:
    ConfigCompareTest() {
        // Without this old content, the tests that expect an empty CONFIG.DIF could not tell an
        // emptied file from one that was never touched.
        machine.WriteHostFile(kResult, "stale line of an earlier run" + std::string(1, '\0'));
    }

    int Compare() {
        return CompareConfigSys(kCurrent, kSaved, std::string(FixtureMachine::kProgramDirectory),
                                receiver.window());
    }
    void Remove(const char* os2Path) { std::filesystem::remove(machine.HostPath(os2Path)); }

    FixtureMachine machine;
    LineWindow receiver;
};

struct CompareCase {
    const char* name;
    std::string saved;
    std::string current;
    Texts reported;  // in the order expected
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const CompareCase& c, std::ostream* out) {
    *out << c.name;
}

// Lines are counted, not just looked up: with a and b saved once each, a twice and b three times
// now give a once and b twice. The explicit 14 in BinaryGarbage keeps the bytes after the embedded
// zero, which a plain literal would lose; the control bytes cut the text into REM, which is saved,
// and junk\xff, which is new.
const CompareCase kCompareCases[] = {
    {"AddedLinesInByteOrder",
     "LIBPATH=.;C:\\OS2\\DLL\r\nSET A=1\r\n",
     "LIBPATH=.;C:\\OS2\\DLL\r\nSET A=1\r\nSET NEWAPP=C:\\NEW\r\nDEVICE=C:\\NEW\\N.SYS\r\n",
     {"DEVICE=C:\\NEW\\N.SYS", "SET NEWAPP=C:\\NEW"}},
    {"OnlyLineEndsAndBlankLinesChanged", "a\r\nb\r\n", "a\n\n\nb\n\n", {}},
    {"CrOnlyLineEnds", "a\rb\r", "a\rb\rc\r", {"c"}},
    {"EndOfFileByteAndMissingFinalLineEnd", "a\r\nb\r\n", "a\r\nb\x1a", {}},
    {"CaseAndTrailingBlankMakeOtherLines",
     "SET a=1\r\n",
     "SET A=1\r\nSET a=1 \r\nSET a=1\r\n",
     {"SET A=1", "SET a=1 "}},
    {"TabSplitsALine", "x\r\n", "x\r\nDEVICE=A.SYS\t/P\r\n", {"/P", "DEVICE=A.SYS"}},
    {"LineTwiceAgainstOnceIsReportedOnce",
     "a\r\nb\r\n",
     "a\r\na\r\nb\r\nb\r\nb\r\n",
     {"a", "b", "b"}},
    {"ChangedLineInItsNewFormOnly",
     "LIBPATH=.;C:\\OS2\r\nREM gone\r\n",
     "LIBPATH=.;C:\\OS2;D:\\NEW\r\n",
     {"LIBPATH=.;C:\\OS2;D:\\NEW"}},
    {"LineAfterEverySavedLine", "a\r\nb\r\n", "a\r\nb\r\nzz\r\n", {"zz"}},
    {"SavedCopyWithoutLines", "\r\n\x1a", "b\r\na\r\n", {"a", "b"}},
    {"HighBytesAfterAscii", "", "\x81ndern\r\nZ\r\nz\r\n", {"Z", "z", "\x81ndern"}},
    {"BinaryGarbage", "REM\r\n", std::string("REM\x00\x01\x02junk\xff\x7f\r\n", 14), {"junk\xff"}},
    // Same size, different content: compared all the same.
    {"EqualSizeOtherContent", "SET A=1\r\n", "SET B=1\r\n", {"SET B=1"}},
    {"IdenticalFiles", "SET A=1\r\nSET B=2\r\n", "SET A=1\r\nSET B=2\r\n", {}},
};

class ReportedLinesTest : public ConfigCompareTest,
                          public ::testing::WithParamInterface<CompareCase> {};

TEST_P(ReportedLinesTest, ListAndConfigDifGetTheAddedLines) {
    const CompareCase& c = GetParam();
    machine.WriteHostFile(kSaved, c.saved);
    machine.WriteHostFile(kCurrent, c.current);

    // 1 means that the comparison was made, not that it found something: IdenticalFiles expects it
    // as well.
    EXPECT_EQ(Compare(), 1);
    EXPECT_EQ(receiver.lines(), ConfigListLines(c.reported));
    EXPECT_EQ(machine.ReadHostFile(kResult), ZeroTerminated(c.reported));
    EXPECT_TRUE(receiver.boxes().empty());
}

// GoogleTest builds test names from these, so each case name must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReportedLinesTest, ::testing::ValuesIn(kCompareCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnreadableCase {
    const char* name;
    bool currentPresent;
    bool savedPresent;
    // Looked at only when savedPresent is false; a folder then takes the name of the file.
    bool savedIsFolder;
    const char* namedInMessage;
};

void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

// With both files missing, a single box names CONFIG.SYS and the saved copy is not mentioned.
const UnreadableCase kUnreadableCases[] = {
    {"ConfigSysMissing", false, true, false, kCurrent},
    {"SavedCopyMissing", true, false, false, kSaved},
    {"BothMissing", false, false, false, kCurrent},
    {"SavedCopyIsAFolder", true, false, true, kSaved},
};

class UnreadableSourceTest : public ConfigCompareTest,
                             public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSourceTest, ShowsTheFileMessageAndLeavesConfigDifEmpty) {
    const UnreadableCase& c = GetParam();
    machine.WriteHostFile(kCurrent, "SET A=1\r\nSET NEW=1\r\n");
    if (!c.currentPresent) {
        Remove(kCurrent);
    }
    if (c.savedPresent) {
        machine.WriteHostFile(kSaved, "SET A=1\r\n");
    } else if (c.savedIsFolder) {
        machine.Mkdir(kSaved);
    }

    EXPECT_EQ(Compare(), 0);
    ASSERT_EQ(receiver.boxes().size(), 1u);
    const MessageBoxRequest& box = receiver.boxes().front();
    EXPECT_EQ(box.text,
              std::string("Folgende Datei kann nicht geöffnet werden : ") + c.namedInMessage);
    EXPECT_EQ(box.caption, "Quorin Kelno");
    EXPECT_EQ(box.style, 16448u);
    EXPECT_EQ(box.parent, HWND_DESKTOP);
    EXPECT_EQ(box.owner, receiver.window());
    EXPECT_EQ(box.windowId, 0u);
    EXPECT_TRUE(receiver.lines().empty());
    // The old text is gone although nothing was compared, so an earlier result cannot pass for
    // this one.
    EXPECT_EQ(machine.ReadHostFile(kResult), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSourceTest, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigCompareTest, LinesAreStillShownWhenConfigDifCannotBeCreated) {
    // The file has to go before a folder can take its name; the folder then keeps CONFIG.DIF from
    // being created.
    Remove(kResult);
    machine.Mkdir(kResult);
    machine.WriteHostFile(kSaved, "SET A=1\r\n");
    machine.WriteHostFile(kCurrent, "SET A=1\r\nSET NEW=1\r\n");

    EXPECT_EQ(Compare(), 1);
    EXPECT_EQ(receiver.lines(), ConfigListLines({"SET NEW=1"}));
    EXPECT_TRUE(receiver.boxes().empty());
}

// A CONFIG.SYS of 50 MB: every line is found, whatever the order of the lines in the files.
TEST_F(ConfigCompareTest, FiftyMegabytesCompareCorrectly) {
    // A line with a six-digit number has 218 bytes with its line feed; all 250,000 come to about
    // 54 million, above the 50 million asserted below.
    constexpr int kLines = 250'000;
    const std::string filler(200, 'x');
    const auto line = [&](int i) { return "SET VAR" + std::to_string(i) + "=C:\\" + filler; };
    std::string saved;
    std::string current;
    for (int i = 0; i < kLines; ++i) {
        saved += line(i) + "\r\n";
    }
    // The current file runs backwards and ends its lines with a bare line feed, so neither
    // position nor line end helps the match.
    for (int i = kLines - 1; i >= 0; --i) {
        if (i == 1000) {
            continue;  // removed by the installation: never reported
        }
        current += line(i) + "\n";
        // True for 7, 100007 and 200007, which gives three new DEVICE lines.
        if (i % 100'000 == 7) {
            current += "DEVICE=C:\\NEW\\DRIVER" + std::to_string(i) + ".SYS\n";
        }
    }
    current += line(42) + "\n";  // now twice
    ASSERT_GE(current.size(), 50u * 1000 * 1000);
    machine.WriteHostFile(kSaved, saved);
    machine.WriteHostFile(kCurrent, current);

    EXPECT_EQ(Compare(), 1);
    // Byte order, not number order: 100007 comes before 7, and DEVICE before SET.
    const Texts reported = {"DEVICE=C:\\NEW\\DRIVER100007.SYS", "DEVICE=C:\\NEW\\DRIVER200007.SYS",
                            "DEVICE=C:\\NEW\\DRIVER7.SYS", line(42)};
    EXPECT_EQ(receiver.lines(), ConfigListLines(reported));
    EXPECT_EQ(machine.ReadHostFile(kResult), ZeroTerminated(reported));
}

}  // namespace
