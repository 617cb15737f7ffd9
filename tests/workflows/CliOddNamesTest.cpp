// Entries an unzip of a DOS archive or a server leaves, through quorin-cli: names holding a
// backslash, FIFOs. Each is listed by find and removed by the delete like any other new entry.
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliMachineTest.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using CliOddNamesTest = CliMachineTest;

}  // namespace

// A name holding a backslash sits beside the folder and file its parts would name and beside a
// name spelled like its escape; each is listed (escaped where it holds a backslash) and the delete
// removes exactly the new entries, the FIFO among them.
TEST_F(CliOddNamesTest, NamesHoldingABackslashAndAFifoAreListedAndDeleted) {
    HostTree expected = Drive();
    expected.erase("DATA/existing.txt");
    ASSERT_EQ(Run("save").status, 0);
    Install(machine);
    const std::string app = machine.HostPath("C:\\NEWAPP");
    machine.WriteHostFile("C:\\NEWAPP\\SUB\\FILE.TXT", "the folder's file stays apart");
    std::ofstream(app + "/SUB\\FILE.TXT") << "from a DOS archive";
    const std::string likeAnEscape = "/a\x10" + std::string("5Cb");
    std::ofstream(app + likeAnEscape) << "spelled like an escaped backslash";
    ASSERT_EQ(mkfifo((app + "/pipe").c_str(), 0666), 0);

    const CliRun find = Run("find");
    ASSERT_EQ(find.status, 0) << find.err;
    for (const char* line :
         {"neu : c:\\newapp\\sub\\x5Cfile.txt", "neu : c:\\newapp\\a\\x105cb",
          "neu : c:\\newapp\\pipe", "neu : c:\\newapp\\sub", "neu : c:\\newapp\\sub\\file.txt"}) {
        EXPECT_THAT(find.out, HasSubstr("\n" + std::string(line) + "\n"));
    }

    const CliRun confirmed = Run("delete --yes");
    EXPECT_EQ(confirmed.status, 0) << confirmed.err;
    EXPECT_THAT(confirmed.err, HasSubstr("Lösche Datei : c:\\newapp\\sub\\x5Cfile.txt\n"));
    EXPECT_THAT(confirmed.err, HasSubstr("Lösche Datei : c:\\newapp\\a\\x105cb\n"));
    EXPECT_THAT(confirmed.err, HasSubstr("Lösche Datei : c:\\newapp\\pipe\n"));
    EXPECT_THAT(confirmed.err, Not(HasSubstr("kann nicht")));
    EXPECT_THAT(Differences(expected, Drive()), IsEmpty());
}
