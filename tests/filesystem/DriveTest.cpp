// Which drives may be walked, and the system directory taken from PATH.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "FixtureMachine.h"
#include "filesystem/DriveProbe.h"
#include "filesystem/DriveSelection.h"

namespace {

// `scannable` is the expected return value; `fileSystem` is the expected name, which is reported
// for refused drives too.
struct ProbeCase {
    const char* name;
    char letter;
    int scannable;
    const char* fileSystem;
};

class DriveProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(DriveProbeTest, WalksOnlyLocalHpfsAndFatDrivesWithAMedium) {
    // The machine has to stay alive during the call although it is not passed on. F: is HPFS like
    // C: and differs only in its last flag, the missing medium, so that alone must be enough to
    // refuse it.
    FixtureMachine machine(FixtureOptions{
        'C',
        {FixtureDrive{'D', "FAT"}, FixtureDrive{'E', "CDFS"}, FixtureDrive{'N', "LAN", true},
         FixtureDrive{'F', "HPFS", false, false}, FixtureDrive{'G', "JFS"}},
        {}});
    const ProbeCase& probe = GetParam();
    // Starts with a text that no case expects, so the function must set the name itself; for the
    // unknown letter Q it has to clear it.
    std::string fileSystem = "unchanged";
    // Drives are numbered from A: as 1, so 'C' becomes 3 and 'Q' becomes 17.
    EXPECT_EQ(IsScannableDrive(static_cast<ULONG>(probe.letter - 'A' + 1), &fileSystem),
              probe.scannable);
    EXPECT_EQ(fileSystem, probe.fileSystem);
}

INSTANTIATE_TEST_SUITE_P(Drives, DriveProbeTest,
                         ::testing::Values(ProbeCase{"Hpfs", 'C', 1, "HPFS"},
                                           ProbeCase{"Fat", 'D', 1, "FAT"},
                                           ProbeCase{"CdDriveTellsItsDriver", 'E', 0, "CDFS"},
                                           ProbeCase{"NetworkDrive", 'N', 0, "LAN"},
                                           ProbeCase{"NoMedium", 'F', 0, "HPFS"},
                                           ProbeCase{"OtherFileSystem", 'G', 0, "JFS"},
                                           ProbeCase{"UnknownLetterHasNoName", 'Q', 0, ""}),
                         [](const auto& info) { return info.param.name; });

// `expected` is empty where no entry qualifies, which is different from an empty path.
struct SystemDirectoryCase {
    const char* path;
    std::optional<std::string> expected;
};

class SystemDirectoryTest : public ::testing::TestWithParam<SystemDirectoryCase> {};

TEST_P(SystemDirectoryTest, IsTheFirstEntryEndingInOs2) {
    EXPECT_EQ(SystemDirectoryPath(GetParam().path), GetParam().expected);
}

// An entry counts only if a semicolon follows it directly: "C:\OS2" at the end of the value and
// "C:\OS2\;" both give nothing. "\OS2;" fails for want of a drive. Case is ignored in the search,
// and the result is in lower case, so "E:\Os2" wins over the later "D:\OS2" and becomes "e:\os2".
INSTANTIATE_TEST_SUITE_P(
    PathValues, SystemDirectoryTest,
    ::testing::Values(SystemDirectoryCase{"C:\\OS2\\MDOS;C:\\OS2;C:\\", "c:\\os2"},
                      SystemDirectoryCase{"c:\\tools;E:\\Os2;D:\\OS2;", "e:\\os2"},
                      SystemDirectoryCase{"D:\\SYS\\OS2;", "d:\\sys\\os2"},
                      SystemDirectoryCase{"C:\\OS2", std::nullopt},
                      SystemDirectoryCase{"C:\\OS2\\;", std::nullopt},
                      SystemDirectoryCase{"\\OS2;", std::nullopt},
                      SystemDirectoryCase{"", std::nullopt}));

}  // namespace
