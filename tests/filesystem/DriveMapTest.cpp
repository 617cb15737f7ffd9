// quorin-cli init --map: a drive table of ordinary folders, checked against the host before it is
// stored with the program directory (QUORIN.DRV); what is refused leaves the folder as it was.
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliRun.h"
#include "FixtureMachine.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// quorin-cli started in `folder`, with neither OS2_DRIVES nor OS2_BOOTDRIVE set.
CliPlace WithoutVariables(std::string folder) {
    // `drives` can stay empty, because it is not used once `driveVariable` is false.
    CliPlace place;
    place.folder = std::move(folder);
    place.bootDrive = '\0';
    place.driveVariable = false;
    return place;
}

// Host folders "home" (holding the program directory "quorin" and a file "notes.txt") and
// "opt"; every run without OS2_DRIVES and OS2_BOOTDRIVE, in the program directory.
class DriveMapTest : public ::testing::Test {
  protected:
    DriveMapTest() {
        // This makes "home" as well, being its parent, so the file below can be written there. The
        // temporary stream closes at the end of its statement, and the text is on disk before any
        // run.
        fs::create_directories(programDirectory);
        fs::create_directories(opt);
        std::ofstream(home + "/notes.txt") << "a file";
    }

    // `text` with "HOME" and "OPT" standing for the two folders.
    std::string Expand(std::string text) const {
        // Each search starts again at the beginning of the text, so every occurrence is replaced;
        // a folder must therefore not contain its own word, or the loop would not end.
        // "D=HOME/quorin" becomes "D=", the path of the home folder, and "/quorin".
        for (const auto& [word, folder] : {std::pair{"HOME", home}, std::pair{"OPT", opt}}) {
            for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word)) {
                text.replace(at, std::string_view(word).size(), folder);
            }
        }
        return text;
    }

    CliRun Run(const std::string& arguments) const {
        // The placeholders are replaced before the shell sees the text, and the result is split
        // into words there, so the folders used here have no spaces.
        return RunQuorinCli(machine, Expand(arguments), WithoutVariables(programDirectory));
    }

    // Members are initialised in the order of their declaration: `home` and `opt` need the
    // machine's root, and `programDirectory` needs `home`. Keep this order.
    FixtureMachine machine;
    const std::string home = machine.root() + "/home";
    const std::string opt = machine.root() + "/opt";
    const std::string programDirectory = home + "/quorin";
};

// `arguments` and `says` may both use HOME and OPT; the test expands them before use.
struct MapRefusal {
    const char* name;
    const char* arguments;
    const char* says;
};

class MapRefusalTest : public DriveMapTest, public ::testing::WithParamInterface<MapRefusal> {};

TEST_P(MapRefusalTest, IsAUsageErrorThatSaysWhyAndLeavesTheFolderEmpty) {
    const CliRun run = Run(GetParam().arguments);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_THAT(run.err, HasSubstr(Expand(GetParam().says)));
    EXPECT_THAT(run.err, HasSubstr("(see quorin-cli --help)"));
    // The run starts in the program directory, so a table or settings file written before the
    // arguments were fully checked would show up here.
    EXPECT_TRUE(fs::is_empty(programDirectory));
    // Nor was the demo machine made in its place.
    EXPECT_FALSE(fs::exists(CliDataHome(machine) + "/quorin"));
}

// Some cases fix finer rules: "HOME/" with a trailing slash is still the same folder as HOME, "c:"
// is the same drive as "C", and a comma with nothing behind it is an error, not a request for the
// default file system.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapRefusalTest,
    ::testing::Values(
        MapRefusal{"RelativeFolder", "init --map C=home",
                   "\"C=home\": the folder \"home\" is not absolute; give it from / on"},
        MapRefusal{"MissingFolder", "init --map C=HOME --map D=OPT/nowhere",
                   "\"D=OPT/nowhere\": the folder OPT/nowhere does not exist"},
        MapRefusal{"FileAsFolder", "init --map C=HOME/notes.txt", "/notes.txt is not a folder"},
        MapRefusal{"Nested", "init --map C=HOME --map D=HOME/quorin",
                   "the folder of drive D: (HOME/quorin) lies inside that of drive C: (HOME), "
                   "so its entries would be seen twice; give --nested"},
        MapRefusal{"SameFolderTwice", "init --map C=HOME --map D=HOME/",
                   "lies inside that of drive C:"},
        MapRefusal{"UnknownFileSystem", "init --map C=HOME --map D=OPT,EXT4",
                   "unknown file system \"EXT4\"; give HPFS, FAT, CDFS or LAN"},
        MapRefusal{"EmptyFileSystem", "init --map C=HOME,", "unknown file system \"\""},
        MapRefusal{"LetterTwice", "init --map C=HOME --map c:=OPT", "drive C: is given twice"},
        MapRefusal{"FloppyDrive", "init --map A=HOME", "A: is a floppy drive"},
        MapRefusal{"NoLetter", "init --map HOME", "is not of the form C=FOLDER[,FILESYSTEM]"},
        MapRefusal{"BootNotMapped", "init --map C=HOME --boot E", "--boot E: no drive of the"},
        MapRefusal{"BootWithoutMap", "init --boot C", "--boot and --nested go with --map"},
        MapRefusal{"UnknownOption", "init --map C=HOME --mapp D=OPT", "not \"--mapp\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveMapTest, TheStoredTableIsWhatLaterRunsBootOn) {
    // This folder lies inside that of C:, so mapping it as E: is accepted only because the run
    // below passes --nested.
    fs::create_directories(home + "/cd");
    const CliRun init =
        Run("init --map D=OPT,fat --map C=HOME --map E=HOME/cd,CDFS "
            "--nested --boot D: --drives C");
    ASSERT_EQ(init.status, 0) << init.err;
    // Three drives are mapped but --drives selects C: alone; the table and the selection are
    // separate.
    EXPECT_THAT(init.err, HasSubstr("drives C:,"));
    // The options were given as D, C, E, yet the table is listed by letter. "fat" comes back in
    // capitals, and C:, given without a file system, is HPFS.
    const std::string table = "  C: HPFS         " + home + "\n  D: FAT          " + opt +
                              "  (boot drive)\n  E: CDFS         " + home + "/cd\n";
    // Neither variable is set for this run, so what it prints can only come from the table that
    // `init` stored.
    const CliRun status = Run("status");
    ASSERT_EQ(status.status, 0) << status.err;
    EXPECT_THAT(status.out, HasSubstr("drives (QUORIN.DRV):\n" + table));
    // A folder name with spaces and commas is kept whole.
    const std::string odd = machine.root() + "/my drive, old";
    fs::create_directories(odd + "/q");
    // The single quotes are for the shell only. The check below expects HPFS and the whole name,
    // so ", old" was taken as part of the folder and not as a file system.
    const CliRun oddInit = RunQuorinCli(machine, "init --map 'F=" + odd + "' --map C=" + home,
                                        WithoutVariables(odd + "/q"));
    ASSERT_EQ(oddInit.status, 0) << oddInit.err;
    const CliRun oddStatus = RunQuorinCli(machine, "status", WithoutVariables(odd + "/q"));
    EXPECT_THAT(oddStatus.out, HasSubstr("\n  F: HPFS         " + odd + "\n"));
}

TEST_F(DriveMapTest, ADamagedStoredTableStopsEveryCommandWithItsLine) {
    ASSERT_EQ(Run("init --map C=HOME").status, 0);
    std::ofstream(programDirectory + "/QUORIN.DRV", std::ios::app) << "drive Q HPFS /q\n";
    const CliRun status = Run("status");
    EXPECT_EQ(status.status, 1);
    EXPECT_THAT(status.err, HasSubstr("QUORIN.DRV, line 4: \"drive Q HPFS /q\" is no drive table "
                                      "line"));
    // Empty output shows that the command stopped before it printed any part of the table,
    // including the lines that were valid.
    EXPECT_THAT(status.out, IsEmpty());
}

}  // namespace
