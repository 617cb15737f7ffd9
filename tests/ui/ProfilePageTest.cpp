// The page "USER.INI": its layout, the fill from DIFF.INI, the selection handling that reads the
// file anew, the value display as text or hex dump, and what a missing or damaged file does.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "UiSession.h"
#include "core/Notifications.h"
#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/pm/Window.h"
#include "platform/prf/Profile.h"
#include "ui/Main.h"
#include "ui/NotebookPages.h"
#include "ui/ProfilePage.h"
#include "ui/ProfileTree.h"
#include "ui/ProgramState.h"

namespace {

using Lines = std::vector<std::string>;

// (application, key, value) in the order they are first written, which is the file's order.
using Entries = std::vector<std::tuple<std::string, std::string, std::string>>;

// Adds to the file or replaces single keys, and leaves its other entries alone, so a test that
// needs a fresh file removes the old one first. It uses the program's anchor block and can
// therefore run only after the session has started.
void WriteDiffIni(const Entries& entries) {
    const HINI profile = PrfOpenProfile(Program().windows.anchorBlock, "DIFF.INI");
    ASSERT_NE(profile, 0);
    for (const auto& [app, key, value] : entries) {
        // The size is passed explicitly so that zero bytes inside or at the end of a value reach
        // the file. The two names go in as zero-terminated strings.
        ASSERT_TRUE(PrfWriteProfileData(profile, app.c_str(), key.c_str(), value.data(),
                                        static_cast<ULONG>(value.size())));
    }
    ASSERT_TRUE(PrfCloseProfile(profile));
}

// Returns the selected rows in ascending order. LIT_FIRST asks for the first one, and passing a
// found row asks for the next one after it, until the list answers LIT_NONE.
std::vector<LONG> Selected(HWND list) {
    std::vector<LONG> rows;
    LONG row = LIT_FIRST;
    while ((row = static_cast<LONG>(LONGFROMMR(
                WinSendMsg(list, LM_QUERYSELECTION, MPFROMINDEX(row), nullptr)))) != LIT_NONE) {
        rows.push_back(row);
    }
    return rows;
}

// Changes one row and leaves the others as they are, so selecting a second application needs an
// explicit deselection of the first. Since the message is sent, the tests can read the dependent
// lists right afterwards.
void Select(HWND list, LONG row, bool select) {
    WinSendMsg(list, LM_SELECTITEM, MPFROMINDEX(row), MPFROMSHORT(select ? TRUE : FALSE));
}

// Takes int so that values such as 0xFF can be listed without a narrowing error, and appends byte
// by byte so that zeros do not end the string.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string value;
    for (const int byte : bytes) {
        value += static_cast<char>(byte);
    }
    return value;
}

// The bytes a hex dump shows, read back from its lines.
std::string DumpedBytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        // The first byte stands two places after the colon, and each one takes three places, two
        // digits and a blank. In "0008: 09 0A" the colon is at 4, so the bytes are read at 6 and
        // 9, and 12 is past the end.
        for (std::size_t at = line.find(':') + 2; at < line.size(); at += 3) {
            bytes += static_cast<char>(std::stoi(line.substr(at, 2), nullptr, 16));
        }
    }
    return bytes;
}

// In these cases the first byte decides: a letter or digit gives text, while a blank, a
// punctuation mark, a control byte, a zero or a byte above 7F gives a dump. Later bytes do not
// matter, so "ab" followed by a zero and control bytes is still text.
TEST(ValueLinesTest, TextUpToItsZeroOrAHexDumpOfEveryByte) {
    // Values with a zero in them are built with a length, because the plain constructor would stop
    // at the zero. "C:\OS2\APPS" has 11 characters, so 12 includes its terminator.
    const struct {
        const char* name;
        std::string value;
        Lines expected;
    } cases[] = {
        {"empty", "", {}},
        {"text with its zero", std::string("C:\\OS2\\APPS\0", 12), {"C:\\OS2\\APPS"}},
        {"text without a zero", "7.0", {"7.0"}},
        {"text with bytes after the zero", std::string("ab\0\x01\x02", 5), {"ab"}},
        {"ten bytes",
         Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
         {"0000: 01 02 03 04 05 06 07 08", "0008: 09 0A"}},
        {"a leading blank", " text", {"0000: 20 74 65 78 74"}},
        {"a leading punctuation mark", "#1", {"0000: 23 31"}},
        {"a leading control byte", "\ttab", {"0000: 09 74 61 62"}},
        {"a leading umlaut of code page 850", "\x84pfel", {"0000: 84 70 66 65 6C"}},
        {"a zero first", std::string("\0a", 2), {"0000: 00 61"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ValueLines(entry.value), entry.expected);
    }
}

// The lengths lie on both sides of a full line, where rounding goes wrong most easily: 8 bytes fit
// in one line and 9 need two. The largest, 65535, needs 8192 lines, the last of them with seven
// bytes.
TEST(ValueLinesTest, HexDumpsOfEveryLengthShowAllBytesEightALine) {
    const struct {
        std::size_t length;
        std::size_t lines;
    } cases[] = {{1, 1}, {7, 1}, {8, 1}, {9, 2}, {15, 2}, {16, 2}, {17, 3}, {65535, 8192}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.length);
        std::string value(entry.length, '\0');
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Runs from FF down to 05 and starts over. The first byte is no letter or digit, so a
            // dump is chosen, and a period of 251 does not divide into lines of eight, so a
            // repeated or swapped line would show in the comparison.
            value[i] = static_cast<char>(0xFF - i % 251);
        }
        const Lines lines = ValueLines(value);
        ASSERT_EQ(lines.size(), entry.lines);
        EXPECT_EQ(DumpedBytes(lines), value);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            char offset[16];
            // Each line starts with the offset of its first byte in four hexadecimal digits. The
            // last line of the longest value is number 8191, at FFF8, so four digits are enough
            // for every length here.
            std::snprintf(offset, sizeof offset, "%04X: ", static_cast<unsigned>(i * 8));
            EXPECT_EQ(lines[i].substr(0, std::string(offset).size()), offset);
        }
    }
}

// Each test starts the whole program and works on its real windows. The list handles are read from
// Program() at every call and not stored, so a helper gives the window that is current at that
// moment.
class ProfilePageTest : public ::testing::Test {
  protected:
    // The order matters: the box count is taken last, so a message box from the start of the
    // program does not count against a test.
    void SetUp() override {
        ASSERT_EQ(session.Start(), 0);
        session.Pump();
        boxesBefore = session.Boxes().size();
    }

    std::size_t NewBoxCount() { return session.Boxes().size() - boxesBefore; }
    static HWND Apps() { return Program().windows.profilePage.list; }
    static HWND Keys() { return Program().windows.profileWindows.keyList; }
    static HWND Values() { return Program().windows.profileWindows.valueList; }
    static int Fill() { return FillProfilePage(Program().windows.anchorBlock, "DIFF.INI"); }

    UiSession session;
    std::size_t boxesBefore = 0;
};

// File order differs from sort order on purpose, and two applications differ only in case.
const Entries kInstalled = {
    {"Zeta", "Zpath", std::string("C:\\ZETA\0", 8)},
    {"Zeta", "apos", Bytes({0x10, 0x00, 0x20, 0x00})},
    {"alpha", "b", std::string("beta\0", 5)},
    {"alpha", "a", std::string("\x01\x02", 2)},
    {"ALPHA", "Größe", std::string("Grün\0", 6)},
};

// The file has Zeta first and ALPHA last, so the expected rows prove the sorting. Names that
// differ only in case stay two rows, with the capitals first.
TEST_F(ProfilePageTest, AFillShowsTheApplicationsSortedAndTheFirstOnesFirstKeyWithItsValue) {
    WriteDiffIni(kInstalled);
    EXPECT_EQ(Fill(), 1);
    EXPECT_EQ(ListItems(Apps()), (Lines{"ALPHA", "alpha", "Zeta"}));
    EXPECT_EQ(Selected(Apps()), std::vector<LONG>{0});
    EXPECT_EQ(ListItems(Keys()), Lines{"Größe"});
    EXPECT_EQ(Selected(Keys()), std::vector<LONG>{0});
    EXPECT_EQ(ListItems(Values()), Lines{"Grün"});
    EXPECT_EQ(NotebookTabs(), (Lines{"Hauptseite", "Optionen", "", "USER.INI"}));
    EXPECT_EQ(NewBoxCount(), 0u);

    // A second fill shows each application once.
    EXPECT_EQ(Fill(), 1);
    // Without emptying the list first, the second fill would leave six rows here.
    EXPECT_EQ(ListItems(Apps()), (Lines{"ALPHA", "alpha", "Zeta"}));
    EXPECT_EQ(NotebookTabs().size(), 4u);
}

TEST_F(ProfilePageTest, SelectingAnApplicationShowsItsKeysAndTheValueOfItsFirstKeyInTheFile) {
    WriteDiffIni(kInstalled);
    ASSERT_EQ(Fill(), 1);
    // The fill left row 0 selected. It has to be deselected first, because the topmost selected
    // application gives the keys and "Zeta" would otherwise have no effect.
    Select(Apps(), 0, false);
    EXPECT_TRUE(ListItems(Keys()).empty()) << "no application selected: no keys";
    Select(Apps(), 2, true);  // "Zeta"
    EXPECT_EQ(ListItems(Keys()), (Lines{"apos", "Zpath"}));
    EXPECT_TRUE(Selected(Keys()).empty());
    // The value belongs to "Zpath", the first key in the file, although "apos" comes first in the
    // sorted list. No key row is selected, so the selection does not tell which key is shown.
    EXPECT_EQ(ListItems(Values()), Lines{"C:\\ZETA"});

    Select(Keys(), 0, true);  // "apos"
    EXPECT_EQ(ListItems(Values()), Lines{"0000: 10 00 20 00"});

    // The exact name counts: "alpha" shows its own keys, not those of "ALPHA".
    Select(Apps(), 2, false);
    Select(Apps(), 1, true);
    EXPECT_EQ(ListItems(Keys()), (Lines{"a", "b"}));
    // The same rule again: "b" was written before "a", so its value is shown although "a" is at
    // the top.
    EXPECT_EQ(ListItems(Values()), Lines{"beta"});
}

TEST_F(ProfilePageTest, SeveralApplicationsStaySelectedAndTheFirstOneGivesTheKeys) {
    WriteDiffIni(kInstalled);
    ASSERT_EQ(Fill(), 1);
    // Row 0 is still selected from the fill. Rows 2 and 1 are added in that order to show that the
    // topmost row counts and not the latest one.
    Select(Apps(), 2, true);
    Select(Apps(), 1, true);
    EXPECT_EQ(Selected(Apps()), (std::vector<LONG>{0, 1, 2}));
    EXPECT_EQ(ListItems(Keys()), Lines{"Größe"});
}

TEST_F(ProfilePageTest, EachSelectionReadsTheFileAnew) {
    WriteDiffIni(kInstalled);
    ASSERT_EQ(Fill(), 1);
    // Replaces the value behind the page's back. The page takes notice only at a change of
    // selection, which is why the key is deselected and selected again below.
    WriteDiffIni({{"ALPHA", "Größe", std::string("Blau\0", 5)}});
    Select(Keys(), 0, false);
    EXPECT_TRUE(ListItems(Values()).empty()) << "no key selected: the value list is emptied";
    Select(Keys(), 0, true);
    EXPECT_EQ(ListItems(Values()), Lines{"Blau"});

    // A key that is no longer in the file shows nothing.
    const HINI profile = PrfOpenProfile(Program().windows.anchorBlock, "DIFF.INI");
    // Null data removes the key from the file.
    ASSERT_TRUE(PrfWriteProfileData(profile, "ALPHA", "Größe", nullptr, 0));
    // Leaves "ALPHA" with one key, so the application is still there and only the key being asked
    // for is missing.
    ASSERT_TRUE(PrfWriteProfileData(profile, "ALPHA", "other", "x", 1));
    ASSERT_TRUE(PrfCloseProfile(profile));
    Select(Keys(), 0, false);
    Select(Keys(), 0, true);
    EXPECT_TRUE(ListItems(Values()).empty());
}

TEST_F(ProfilePageTest, AMissingEmptyOrDamagedFileLeavesTheListsEmpty) {
    const std::string message =
        "Fehler beim Öffnen der Datei DIFF.INI ! Änderungen in Profildateien können nicht "
        "berücksichtigt werden !";
    // An empty profile: the header alone, without a first application.
    const std::string emptyProfile =
        Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Having nothing to report is no error: a missing file and a valid one without applications
    // stay silent. Only bytes that cannot be read as a profile bring up the box. The cut-short
    // file has five bytes, since its literal ends at the zero, against the 20 of the empty
    // profile.
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // nothing: no file
        bool box;
    } cases[] = {
        {"missing", std::nullopt, false},
        {"a valid profile without applications", emptyProfile, false},
        {"damaged", std::string("\xFF\xFF\xFF\xFF this is no profile"), true},
        {"cut short", std::string("\xFF\xFF\xFF\xFF\x14\x00"), true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Removes what the previous case left, as the entries could not be added to a damaged
        // file.
        std::remove(session.machine().HostPath("DIFF.INI").c_str());
        WriteDiffIni(kInstalled);
        // A successful fill first puts rows into all three lists. Otherwise they would be empty
        // anyway, and the checks below could not show that a failed fill clears them.
        ASSERT_EQ(Fill(), 1);
        const std::size_t before = session.Boxes().size();
        std::remove(session.machine().HostPath("DIFF.INI").c_str());
        if (entry.bytes) {
            session.machine().WriteHostFile("DIFF.INI", *entry.bytes);
        }
        EXPECT_EQ(Fill(), 0);
        EXPECT_TRUE(ListItems(Apps()).empty());
        EXPECT_TRUE(ListItems(Keys()).empty());
        EXPECT_TRUE(ListItems(Values()).empty());
        const std::vector<MessageBoxRequest> boxes = session.Boxes();
        // The boxes of earlier cases are still in the list, so the count is compared with the one
        // taken in this case. Stopping here also keeps back() below from reading an empty list.
        ASSERT_EQ(boxes.size(), before + (entry.box ? 1 : 0));
        if (entry.box) {
            EXPECT_EQ(boxes.back().text, message);
            EXPECT_EQ(boxes.back().caption, "Quorin Kelno");
            EXPECT_EQ(boxes.back().style, 64u);
            EXPECT_EQ(boxes.back().parent, HWND_DESKTOP);
            EXPECT_EQ(boxes.back().owner, HWND_DESKTOP);
        }
    }
}

TEST_F(ProfilePageTest, ThePageIsMadeOnceAndItsWindowsStandWhereTheLayoutPutsThem) {
    const HWND client = Program().windows.mainClient;
    WinSendMsg(client, WMU_SHOW_INI_PAGE, nullptr, nullptr);
    // The message before this has already asked for the page, so this call has to find it and
    // still answer 1. A second page would appear as a fifth tab in the next check.
    EXPECT_EQ(EnsureProfilePage(), 1);
    EXPECT_EQ(NotebookTabs(), (Lines{"Hauptseite", "Optionen", "", "USER.INI"}));
    EXPECT_EQ(NewBoxCount(), 0u);

    const HWND page = WinQueryWindow(Apps(), QW_PARENT);
    RECTL rect;
    WinQueryWindowRect(page, &rect);
    // The layout is computed from the page's real size, with halves rounded down. For a page of
    // 600 by 400, w is 300 and h is 200: the values get {10, 10, 570, 178}, the applications {10,
    // 210, 280, 163} and the keys {300, 210, 280, 163}.
    const LONG w = rect.xRight / 2;
    const LONG h = rect.yTop / 2;
    const struct {
        HWND window;
        WindowBox expected;
    } cases[] = {
        {Values(), {10, 10, rect.xRight - 30, h - 22}},
        {Apps(), {10, h + 10, w - 20, h - 37}},
        {Keys(), {w, h + 10, w - 20, h - 37}},
    };
    for (const auto& entry : cases) {
        SWP place;
        WinQueryWindowPos(entry.window, &place);
        EXPECT_EQ((WindowBox{place.x, place.y, place.cx, place.cy}), entry.expected);
    }
    const ProfilePageWindows& windows = Program().windows.profileWindows;
    // Heights count from the bottom, so each label stands just above its list. With h at 200 the
    // value list ends at 188 and its label starts at 190, while the upper lists end at 373 and
    // their labels start at 375.
    const struct {
        HWND label;
        const char* text;
        LONG x, y;
    } labels[] = {{windows.valueLabel, "Wert :", 10, h - 10},
                  {windows.appLabel, "Anwendung :", 10, 2 * h - 25},
                  {windows.keyLabel, "Schlüssel :", w, 2 * h - 25}};
    for (const auto& label : labels) {
        SWP place;
        WinQueryWindowPos(label.label, &place);
        EXPECT_EQ(WindowText(label.label), label.text);
        EXPECT_EQ(place.x, label.x);
        EXPECT_EQ(place.y, label.y);
        EXPECT_GT(place.cx, 0);
    }
}

}  // namespace
