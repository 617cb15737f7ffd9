// The machine: drive table, boot from the environment, the OS/2 environment from CONFIG.SYS,
// and the queries that answer from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "FixtureMachine.h"
#include "platform/dos/Machine.h"

namespace {

// Sets or unsets a host variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a string
    // literal does. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, since setenv may invalidate what getenv
        // returned. old_ stays empty for a variable that was not set, which differs from one set
        // to an empty text.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // Objects go away in reverse order, so two of them may cover the same variable: the inner one
    // restores the outer one's value first.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct GoodTableCase {
    const char* table;
    std::vector<DriveMapping> expected;
};

// The result is ordered by letter, not as written: D before C in the table comes out as C, D.
// Letter, file system and "remote" ignore case, and a missing file system means HPFS. Blanks
// around an entry or field are dropped and empty entries skipped, while the blank inside "/srv/my
// c" stays.
const GoodTableCase kGoodTables[] = {
    {"C:=/srv/c", {{'C', "/srv/c", "HPFS", false}}},
    {"c:=/srv/c,fat", {{'C', "/srv/c", "FAT", false}}},
    {"D:=/mnt/cd,CDFS;C:=/srv/c",
     {{'C', "/srv/c", "HPFS", false}, {'D', "/mnt/cd", "CDFS", false}}},
    {"N:=/net/n,LAN,remote", {{'N', "/net/n", "LAN", true}}},
    {" C:=/srv/my c ; ;D:=/d, HPFS , REMOTE;",
     {{'C', "/srv/my c", "HPFS", false}, {'D', "/d", "HPFS", true}}},
};

TEST(DriveTable, ParsesGoodTables) {
    for (const GoodTableCase& c : kGoodTables) {
        SCOPED_TRACE(c.table);
        std::string error;
        const auto drives = ParseDriveTable(c.table, &error);
        // Fatal, as are the equal sizes below: the loop would otherwise use a result that is not
        // there or index past the end.
        ASSERT_TRUE(drives) << error;
        ASSERT_EQ(drives->size(), c.expected.size());
        for (std::size_t i = 0; i < drives->size(); ++i) {
            EXPECT_EQ((*drives)[i].letter, c.expected[i].letter);
            EXPECT_EQ((*drives)[i].hostDirectory, c.expected[i].hostDirectory);
            EXPECT_EQ((*drives)[i].fileSystem, c.expected[i].fileSystem);
            EXPECT_EQ((*drives)[i].remote, c.expected[i].remote);
        }
    }
}

TEST(DriveTable, RejectsBadTablesWithAReason) {
    // A table needs at least one entry, and an entry needs a letter, ":=" and an absolute
    // directory. A file system may be left out but not left empty, the third field can only be
    // "remote", and nothing may follow it. The same letter twice is refused even when the case
    // differs.
    for (const char* table : {"", ";", "C=/srv/c", "C:/srv/c", "1:=/srv/c", "C:=", "C:=relative/c",
                              "C:=/c,", "C:=/c,HPFS,local", "C:=/c,HPFS,remote,x", "C:=/a;c:=/b"}) {
        SCOPED_TRACE(table);
        std::string error;
        EXPECT_FALSE(ParseDriveTable(table, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(BootFromEnvironment, DefaultDriveLiesInTheDataHomeAndIsNotCreated) {
    const std::string dataHome =
        (std::filesystem::temp_directory_path() / "quorin-no-such-data-home").string();
    // Unset so that the settings of whoever runs the tests cannot replace the defaults under test.
    ScopedEnv drives("OS2_DRIVES", nullptr), boot("OS2_BOOTDRIVE", nullptr);
    {
        ScopedEnv xdg("XDG_DATA_HOME", dataHome.c_str());
        ASSERT_TRUE(BootMachineFromEnvironment());
        const MachineConfig machine = CurrentMachine();
        ASSERT_EQ(machine.drives.size(), 1u);
        EXPECT_EQ(machine.drives[0].letter, 'C');
        EXPECT_EQ(machine.drives[0].hostDirectory, dataHome + "/quorin/drive_c");
        EXPECT_EQ(machine.bootDrive, 'C');
        // The boot succeeded with a drive directory that does not exist, and it did not make one
        // either.
        EXPECT_FALSE(std::filesystem::exists(dataHome));
    }
    // Without XDG_DATA_HOME the data home is .local/share below HOME.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr), home("HOME", "/home/someone");
    ASSERT_TRUE(BootMachineFromEnvironment());
    EXPECT_EQ(CurrentMachine().drives[0].hostDirectory,
              "/home/someone/.local/share/quorin/drive_c");
}

TEST(BootFromEnvironment, TakesTableAndBootDriveAndRefusesBadOnes) {
    ScopedEnv drives("OS2_DRIVES", "C:=/srv/c;E:=/srv/e,FAT");
    {
        // The boot drive may carry a colon and be in lower case; it is kept as a capital letter.
        ScopedEnv boot("OS2_BOOTDRIVE", "e:");
        ASSERT_TRUE(BootMachineFromEnvironment());
        EXPECT_EQ(CurrentMachine().bootDrive, 'E');
        EXPECT_EQ(CurrentMachine().drives.size(), 2u);
    }
    // D is a valid letter but not in the table, EE is more than one letter, and 5 is no letter.
    for (const char* badBoot : {"D", "EE", "5"}) {
        SCOPED_TRACE(badBoot);
        ScopedEnv boot("OS2_BOOTDRIVE", badBoot);
        std::string error;
        EXPECT_FALSE(BootMachineFromEnvironment(&error));
        EXPECT_FALSE(error.empty());
    }
    // Covers the value set at the top of the test until the test ends.
    ScopedEnv badDrives("OS2_DRIVES", "C:=relative");
    std::string error;
    EXPECT_FALSE(BootMachineFromEnvironment(&error));
    // The reason must speak of the directory, so a refusal for some other cause does not pass.
    EXPECT_NE(error.find("absolute"), std::string::npos) << error;
}

struct EnvironmentCase {
    const char* name;
    const char* configSys;
    std::vector<std::pair<const char*, const char*>> expected;  // nullptr: not set
};

// A name ends at the equals sign and loses its blanks, while the value keeps everything after the
// sign: "NAME = with" gives NAME the value " with", blank included. SET needs a blank or tab after
// it, a name and an equals sign, so SETB=2, SET C and SET =4 set nothing.
const EnvironmentCase kEnvironmentCases[] = {
    {"SET in any case, names ignore case",
     "set Path=C:\\OS2\r\nSeT user_ini=C:\\OS2\\OS2.INI\r\n",
     {{"PATH", "C:\\OS2"}, {"path", "C:\\OS2"}, {"USER_INI", "C:\\OS2\\OS2.INI"}}},
    {"leading blanks and tabs, LF line ends, last line without an end",
     "  SET A=1\n\tSET\tB=2\nSET C=3",
     {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
    {"value kept as it stands, name without blanks",
     "SET NAME = with blanks ;x=y\r\n",
     {{"NAME", " with blanks ;x=y"}}},
    {"not SET statements",
     "REM SET A=1\r\nSETB=2\r\nSET C\r\nSET =4\r\nLIBPATH=.;C:\\OS2\\DLL\r\n",
     {{"A", nullptr}, {"B", nullptr}, {"SETB", nullptr}, {"C", nullptr}, {"LIBPATH", nullptr}}},
    {"a later SET replaces an earlier one", "SET A=1\r\nset a=2\r\n", {{"A", "2"}}},
    {"an empty value is set", "SET EMPTY=\r\n", {{"EMPTY", ""}}},
    {"Ctrl-Z ends the file", "SET A=1\r\n\x1a\r\nSET B=2\r\n", {{"A", "1"}, {"B", nullptr}}},
};

TEST(Environment, ComesFromTheSetLinesOfTheBootDrivesConfigSys) {
    // Boots from E, so the variables can only be right if the file is taken from the boot drive
    // and not from C.
    FixtureMachine machine(FixtureOptions{.bootDrive = 'E'});
    for (const EnvironmentCase& c : kEnvironmentCases) {
        SCOPED_TRACE(c.name);
        machine.WriteHostFile("E:\\CONFIG.SYS", c.configSys);
        // The file is read at boot, so a new text counts only after this. Each boot must also
        // forget the old variables: the second row sets A, B and C, and the fourth expects them to
        // be gone.
        machine.Reboot();
        for (const auto& [name, value] : c.expected) {
            // A start text that no row expects. In the row with the empty value it shows that the
            // call really stored an empty text.
            std::string found = "unchanged";
            const APIRET rc = DosScanEnv(name, found);
            if (value == nullptr) {
                EXPECT_EQ(rc, ERROR_ENVVAR_NOT_FOUND) << name;
            } else {
                EXPECT_EQ(rc, NO_ERROR) << name;
                EXPECT_EQ(found, value);
            }
        }
    }
}

TEST(Environment, HostVariablesNeverLeakIn) {
    // PATH is set on both sides and must come from CONFIG.SYS; the second name exists only on the
    // host and must not be found.
    ScopedEnv hostPath("PATH", "/usr/bin:/bin"), hostOnly("QUORIN_HOST_ONLY", "x");
    FixtureMachine machine;
    std::string value;
    ASSERT_EQ(DosScanEnv("PATH", value), NO_ERROR);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(value.rfind("C:\\OS2;", 0), 0u) << value;
    EXPECT_EQ(DosScanEnv("QUORIN_HOST_ONLY", value), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(DosScanEnv("HOME", value), ERROR_ENVVAR_NOT_FOUND);
}

TEST(Environment, ConfigSysIsFoundIgnoringCaseAndMissingOneGivesNoVariables) {
    FixtureMachine machine;
    // On a host that respects case the capital name is now gone, so the boot has to look through
    // the folder ignoring case.
    std::filesystem::rename(machine.HostPath("C:\\CONFIG.SYS"), machine.HostPath("C:\\config.sys"));
    machine.Reboot();
    std::string value;
    EXPECT_EQ(DosScanEnv("USER_INI", value), NO_ERROR);
    EXPECT_EQ(value, "C:\\OS2\\OS2.INI");

    std::filesystem::remove(machine.HostPath("C:\\config.sys"));
    machine.Reboot();
    // The value from the boot before must be gone too, not just fail to be read again.
    EXPECT_EQ(DosScanEnv("USER_INI", value), ERROR_ENVVAR_NOT_FOUND);
}

TEST(SysInfo, BootDriveCountsFromOneForA) {
    FixtureMachine machine(FixtureOptions{.bootDrive = 'E'});
    ULONG drive = 0;
    ASSERT_EQ(DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, &drive, sizeof drive), NO_ERROR);
    // A is 1, so E is 5.
    EXPECT_EQ(drive, 5u);
    // Two bytes cannot hold a ULONG, so the call must refuse instead of writing past the size
    // given.
    EXPECT_EQ(DosQuerySysInfo(QSV_BOOT_DRIVE, QSV_BOOT_DRIVE, &drive, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQuerySysInfo(1, QSV_BOOT_DRIVE, &drive, sizeof drive), ERROR_INVALID_PARAMETER);
}

// The expected answer for one device. Refused devices expect type 0 and empty names, so a failed
// query may not leave half an answer in the buffer.
struct AttachCase {
    const char* device;
    APIRET rc;
    USHORT type;
    const char* name;
    const char* fileSystem;
};

TEST(FSAttach, AnswersFromTheDriveTable) {
    FixtureMachine machine(
        FixtureOptions{.drives = {{.letter = 'A', .fileSystem = "FAT"},
                                  {.letter = 'N', .fileSystem = "LAN", .remote = true},
                                  {.letter = 'R', .fileSystem = "CDFS", .hasMedium = false}}});
    const AttachCase cases[] = {
        {"C:", NO_ERROR, FSAT_LOCALDRV, "C:", "HPFS"},
        {"c:", NO_ERROR, FSAT_LOCALDRV, "C:", "HPFS"},
        {"A:", NO_ERROR, FSAT_LOCALDRV, "A:", "FAT"},
        {"N:", NO_ERROR, FSAT_REMOTEDRV, "N:", "LAN"},
        {"R:", NO_ERROR, FSAT_LOCALDRV, "R:", "CDFS"},  // no medium: the query still answers
        {"Q:", ERROR_INVALID_DRIVE, 0, "", ""},
        {"C", ERROR_INVALID_DRIVE, 0, "", ""},
        {"C:\\", ERROR_INVALID_DRIVE, 0, "", ""},
    };
    for (const AttachCase& c : cases) {
        SCOPED_TRACE(c.device);
        // New for each row, so an answer from the row before cannot make a refused one look
        // filled.
        FSQBUFFER2 buffer;
        ASSERT_EQ(DosQueryFSAttach(c.device, 0, FSAIL_QUERYNAME, buffer), c.rc);
        EXPECT_EQ(buffer.iType, c.type);
        EXPECT_EQ(buffer.szName, c.name);
        EXPECT_EQ(buffer.szFSDName, c.fileSystem);
    }
}

}  // namespace

// A huge CONFIG.SYS is refused with a reason rather than read whole at every start; one at the
// bound still boots.
TEST(Environment, AConfigSysBeyond16MiBIsRefusedWithAReason) {
    FixtureMachine machine;
    const std::string configSys = machine.HostPath("C:\\CONFIG.SYS");
    const std::uintmax_t bound = std::uintmax_t{16} << 20;
    // Grows the file to exactly 16 * 1,048,576 = 16,777,216 bytes, the added part being zeros. The
    // bound itself is still allowed.
    std::filesystem::resize_file(configSys, bound);
    // Boots again with the settings already in use, so the size of the file is all that differs.
    EXPECT_TRUE(BootMachine(CurrentMachine()));

    // 4 GiB is 2 to the power of 32, which would turn into 0 in a 32-bit number; a size check that
    // narrowed the value would let this file through.
    std::filesystem::resize_file(configSys, std::uintmax_t{4} << 30);  // sparse: costs no disk
    std::string error;
    EXPECT_FALSE(BootMachine(CurrentMachine(), &error));
    EXPECT_EQ(error, "C:\\CONFIG.SYS is larger than 16 MiB and is not read");
}
