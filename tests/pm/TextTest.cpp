// Shown texts (UTF-8 with the code page 850 fallback), the string table and the stderr presenter.
#include <gtest/gtest.h>

#include <QString>

#include "platform/pm/MessageBox.h"
#include "platform/pm/Strings.h"
#include "platform/pm/Text.h"
#include "platform/pm/detail/Text.h"

namespace {

struct ShownCase {
    const char* name;
    std::string bytes;
    std::string shown;
};

class DisplayTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(DisplayTextTest, ShowsUtf8AsItIsAndOtherBytesAsCodePage850) {
    EXPECT_EQ(DisplayText(GetParam().bytes), GetParam().shown);
}

// The fallback works within a text, not on the whole: in Mixed, \xc3\xb6 is valid UTF-8 and stays
// ö, while \x8e becomes Ä. A lone \xc3 at the end lacks its second byte and shows as ├. \xc0\xaf
// is an overlong form, which UTF-8 forbids, so both bytes are shown one by one.
INSTANTIATE_TEST_SUITE_P(Texts, DisplayTextTest,
                         ::testing::Values(ShownCase{"Ascii", "c:\\os2\\dll", "c:\\os2\\dll"},
                                           ShownCase{"Utf8", "gel\xc3\xb6scht", "gelöscht"},
                                           ShownCase{"CodePage850", "gel\x94scht", "gelöscht"},
                                           ShownCase{"Mixed",
                                                     "gel\xc3\xb6scht : c:\\\x8e"
                                                     "nderung",
                                                     "gelöscht : c:\\Änderung"},
                                           ShownCase{"CutUtf8AtTheEnd", "abc\xc3", "abc├"},
                                           ShownCase{"OverlongUtf8", "\xc0\xaf", "└»"},
                                           ShownCase{"BoxAndSpaceCharacters", "\xb0\xff",
                                                     "░\u00a0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The width is 10. In "abc def ghij" the last blank among the first ten characters is at index 7,
// so the break goes after it and the blank stays at the end of its line. Breaks are added and
// nothing is replaced, so taking them out gives the text back.
TEST(WrappedLinesTest, BreaksLongLinesAtTheLastBlankOrAtTheWidthAndLosesNothing) {
    const struct {
        const char* name;
        const char* text;
        const char* wrapped;
    } cases[] = {
        {"short lines stay", "ab cd\nef", "ab cd\nef"},
        {"a line of the width stays", "abcdefghij", "abcdefghij"},
        {"broken after the last blank", "abc def ghij", "abc def \nghij"},
        {"a word longer than the width is cut", "c:\\abcdefghijklmnop", "c:\\abcdefg\nhijklmnop"},
        {"each line on its own", "12345 7890abc\nxy", "12345 \n7890abc\nxy"},
        {"a blank at the start is no break", " abcdefghijk", " abcdefghi\njk"},
        {"empty lines stay", "\n\n", "\n\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(pm::WrappedLines(QString::fromUtf8(entry.text), 10).toStdString(), entry.wrapped);
    }
    // A path of a few thousand characters: lines of the width, and the whole path.
    const QString path = QStringLiteral("c:\\") + QString(4000, QLatin1Char('p'));
    // 3 + 4000 = 4003 characters make 40 full lines and one of 3, which takes 40 breaks.
    const QString wrapped = pm::WrappedLines(path, 100);
    EXPECT_EQ(wrapped.count(QLatin1Char('\n')), 40);
    EXPECT_EQ(QString(wrapped).remove(QLatin1Char('\n')), path);
}

// The length is the expected return value in bytes, without the terminator. The buffer size
// includes it, so a buffer of 11 holds 10 bytes of text.
struct LoadCase {
    const char* name;
    HMODULE module;
    ULONG id;
    LONG bufferSize;
    LONG length;
    std::string text;
};

class LoadStringTest : public ::testing::TestWithParam<LoadCase> {
  protected:
    void SetUp() override {
        // Id 26 has an empty text, to show that an entry without text and an unknown id both give
        // 0.
        WinRegisterStringTable({{19, "Folgende Datei kann nicht geöffnet werden : "},
                                {23, "Analysiere Laufwerk "},
                                {26, ""}});
    }
};

TEST_P(LoadStringTest, CopiesTheTextOrReportsNone) {
    // At least one byte, so there is memory to point to even for size 0. The '#' filling lets the
    // string end only where WinLoadString wrote a terminator.
    std::vector<char> buffer(static_cast<size_t>(std::max<LONG>(GetParam().bufferSize, 1)), '#');
    EXPECT_EQ(
        WinLoadString(1, GetParam().module, GetParam().id, GetParam().bufferSize, buffer.data()),
        GetParam().length);
    if (GetParam().bufferSize > 0) {
        EXPECT_EQ(std::string(buffer.data()), GetParam().text);
    }
}

// The ö of text 19 takes bytes 29 and 30. A buffer of 30 has room for 29, so the copy stops at 28
// rather than split it; a buffer of 31 takes both bytes and the result is 30.
INSTANTIATE_TEST_SUITE_P(
    Strings, LoadStringTest,
    ::testing::Values(
        LoadCase{"Whole", 0, 23, 255, 20, "Analysiere Laufwerk "},
        LoadCase{"CutToTheBuffer", 0, 23, 11, 10, "Analysiere"},
        LoadCase{"NeverInsideACharacter", 0, 19, 30, 28, "Folgende Datei kann nicht ge"},
        LoadCase{"WholeCharacterFits", 0, 19, 31, 30, "Folgende Datei kann nicht ge\xc3\xb6"},
        LoadCase{"UnknownId", 0, 99, 64, 0, ""}, LoadCase{"EmptyText", 0, 26, 64, 0, ""},
        LoadCase{"OtherModule", 7, 23, 64, 0, ""}, LoadCase{"NoBuffer", 0, 23, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct StderrCase {
    const char* name;
    ULONG style;
    std::vector<MB2D> buttons;
    ULONG answer;
};

class StderrPresenterTest : public ::testing::TestWithParam<StderrCase> {};

TEST_P(StderrPresenterTest, PrintsCaptionAndTextAndAnswersTheDefaultButton) {
    const MessageBoxPresenter present = StderrPresenter();
    // Capture has to start before the presenter is called, or its line would go to the real stderr
    // and the comparison would see nothing.
    testing::internal::CaptureStderr();
    const ULONG answer =
        present(MessageBoxRequest{HWND_DESKTOP, HWND_DESKTOP, "Hilfe nicht nutzbar !", "Fehler", 1,
                                  GetParam().style, GetParam().buttons});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fehler: Hilfe nicht nutzbar !\n");
    EXPECT_EQ(answer, GetParam().answer);
}

// Without buttons of its own a case gets the standard set of its style, where MB_DEFBUTTON2 moves
// the default from OK to Cancel. CustomDefault answers 200, the id of its second button, the only
// one whose third value is not 0.
INSTANTIATE_TEST_SUITE_P(
    Boxes, StderrPresenterTest,
    ::testing::Values(StderrCase{"Ok", MB_OK | MB_MOVEABLE, {}, MBID_OK},
                      StderrCase{"SecondDefault", MB_OKCANCEL | MB_DEFBUTTON2, {}, MBID_CANCEL},
                      StderrCase{"YesNo", MB_YESNO, {}, MBID_YES},
                      StderrCase{"CustomDefault",
                                 MB_MOVEABLE | MB_WARNING,
                                 {{"Konfiguration verwerfen", 201, 0},
                                  {"neue Dateien suchen", 200, 0x0400},
                                  {"Abbruch", 2, 0}},
                                 200}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
