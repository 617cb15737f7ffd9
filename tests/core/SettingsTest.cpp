// The settings file QUORIN.INI: the program directory, the options in and out, the format version.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FixtureMachine.h"
#include "FixtureProfiles.h"
#include "OwnerWindow.h"
#include "core/Settings.h"
#include "platform/pm/Messages.h"
#include "platform/prf/FaultInjection.h"
#include "platform/prf/Profile.h"

namespace {

// Full path for the functions that are given the program directory; the tests of
// ReadProgramDirectory write the bare name QUORIN.INI instead.
constexpr std::string_view kProgramSettings = "C:\\QUORIN\\QUORIN.INI";
constexpr const char* kErrorCaption = "Quorin";
constexpr ULONG kErrorStyle = 16448;
constexpr const char* kOptionsReadError =
    "Fehler beim Lesen der Optionen.\nDas Programm setzt Optionen zurück !";

// A settings file with a directory and a version, but without "Optionen".
const ProfileMap kInstalled = {{"Path", {{"programPath", Sz("C:\\QUORIN")}}},
                               {"Program", {{"Version", U16Le(10)}}}};

// The map comes in by value, so kInstalled stays as it is; an "Optionen" already there is replaced
// whole.
ProfileMap WithOptions(ProfileMap settings, std::map<std::string, std::string> options) {
    settings["Optionen"] = std::move(options);
    return settings;
}

// Each value differs from its default, so a load that fell back to a default shows: Askfordelete
// is 0 against 1, Drivemap 0x18 against 4, the other three 1 against 0.
const std::map<std::string, std::string> kStoredOptions = {{"Askfordelete", U32Le(0)},
                                                           {"Quickscan", U32Le(1)},
                                                           {"Drivemap", U32Le(0x18)},
                                                           {"Delete", U32Le(1)},
                                                           {"Alldrives", U32Le(1)}};

// Every field set to a value no default has, so a reset shows.
Options Scrambled() {
    return {
        .Quickscan = 7, .Drivemap = 7, .Alldrives = 7, .Askfordelete = 7, .Delete = 7, .Backup = 1};
}

// Backup is left out, as its expected value depends on the case even after a reset.
void ExpectDefaults(const Options& options) {
    EXPECT_EQ(options.Quickscan, 0u);
    EXPECT_EQ(options.Drivemap, 4u);
    EXPECT_EQ(options.Alldrives, 0u);
    EXPECT_EQ(options.Askfordelete, 1u);
    EXPECT_EQ(options.Delete, 0u);
}

const std::map<std::string, std::string> kBackupOn = {{"Backup", U32Le(1)}};

ProfileMap WithBackup(ProfileMap settings, std::map<std::string, std::string> extended) {
    settings["Erweitert"] = std::move(extended);
    return settings;
}

void ExpectOneErrorBox(OwnerWindow& owner, const std::string& text) {
    const std::vector<MessageBoxRequest> boxes = owner.Boxes();
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, kErrorCaption);
    EXPECT_EQ(boxes[0].style, kErrorStyle);
    EXPECT_EQ(boxes[0].parent, HWND_DESKTOP);
    EXPECT_EQ(boxes[0].owner, owner.get());
    EXPECT_EQ(boxes[0].windowId, 0u);
}

// A missing key is no error: the text "Fehler" comes back as the directory and the program goes
// on. A file that cannot be read as a profile gives no directory, one box and a posted quit.
TEST(ReadProgramDirectoryTest, ReadsTheDirectoryOrStopsTheProgram) {
    const std::string longDirectory = "C:\\" + std::string(300, 'd');
    const char* kOpenError =
        "Fehler beim Öffnen der Ini-Datei.\nDas Programm kann nicht fortgesetzt werden !";
    const struct {
        const char* name;
        std::optional<ProfileMap> settings;  // nothing: no file
        std::optional<std::string> rawBytes;
        std::optional<std::string> directory;
        // Null when neither a box nor a quit is expected.
        const char* box;
    } cases[] = {
        {"installed", kInstalled, {}, "C:\\QUORIN", nullptr},
        {"programPath missing",
         ProfileMap{{"Program", {{"Version", U16Le(10)}}}},
         {},
         "Fehler",
         nullptr},
        {"a long directory is read whole",
         ProfileMap{{"Path", {{"programPath", Sz(longDirectory)}}}},
         {},
         longDirectory,
         nullptr},
        // A missing profile is created empty, so the key is missing too.
        {"no settings file", {}, {}, "Fehler", nullptr},
        {"a damaged settings file", {}, std::string("not a profile at all"), {}, kOpenError},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FixtureMachine machine;
        if (entry.settings) {
            WriteProfile(machine, "QUORIN.INI", *entry.settings);
        }
        if (entry.rawBytes) {
            machine.WriteHostFile("QUORIN.INI", *entry.rawBytes);
        }
        OwnerWindow owner;
        EXPECT_EQ(ReadProgramDirectory(owner.get()), entry.directory);
        if (entry.box != nullptr) {
            ExpectOneErrorBox(owner, entry.box);
            EXPECT_TRUE(owner.QuitPosted());
        } else {
            EXPECT_TRUE(owner.Boxes().empty());
            EXPECT_FALSE(owner.QuitPosted());
        }
    }
}

// The five options are taken together: with Alldrives missing, the four stored ones are thrown
// away too and one box says so. Backup is judged apart. A stored four-byte value counts whether or
// not the five are reset; without one, Backup is on when "Optionen" holds nothing, as on a first
// run, and off when it holds some or all of the five. A value of two bytes beside five stored
// options counts as off.
TEST(LoadOptionsTest, ReadsAllFiveOrResetsAllFive) {
    std::map<std::string, std::string> withoutAlldrives = kStoredOptions;
    withoutAlldrives.erase("Alldrives");
    const struct {
        const char* name;
        std::optional<ProfileMap> settings;
        bool resets;
        ULONG backup;
    } cases[] = {
        {"all five stored, no Erweitert: Backup off", WithOptions(kInstalled, kStoredOptions),
         false, 0},
        {"all five stored and Backup on",
         WithBackup(WithOptions(kInstalled, kStoredOptions), kBackupOn), false, 1},
        {"Backup stored with two bytes is off",
         WithBackup(WithOptions(kInstalled, kStoredOptions), {{"Backup", U16Le(1)}}), false, 0},
        {"a first run without options: Backup on", kInstalled, true, 1},
        {"only Alldrives missing", WithOptions(kInstalled, withoutAlldrives), true, 0},
        {"Backup survives a reset of the five", WithBackup(kInstalled, kBackupOn), true, 1},
        {"no settings file in the program directory: Backup on", {}, true, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FixtureMachine machine;
        if (entry.settings) {
            WriteProfile(machine, kProgramSettings, *entry.settings);
        }
        OwnerWindow owner;
        Options options = Scrambled();
        LoadOptions(owner.get(), options, FixtureMachine::kProgramDirectory);
        if (entry.resets) {
            ExpectOneErrorBox(owner, kOptionsReadError);
            ExpectDefaults(options);
        } else {
            EXPECT_TRUE(owner.Boxes().empty());
            EXPECT_EQ(options.Askfordelete, 0u);
            EXPECT_EQ(options.Quickscan, 1u);
            EXPECT_EQ(options.Drivemap, 0x18u);
            EXPECT_EQ(options.Delete, 1u);
            EXPECT_EQ(options.Alldrives, 1u);
        }
        // Outside both branches, since a reset of the five does not settle the value of Backup.
        EXPECT_EQ(options.Backup, entry.backup);
    }
}

// The key names of "Optionen" in the order the file lists them.
std::vector<std::string> OptionKeysInFileOrder(HWND owner) {
    const HINI hini =
        PrfOpenProfile(WinQueryAnchorBlock(owner), std::string(kProgramSettings).c_str());
    // EXPECT and not ASSERT, as a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(hini, 0);
    ULONG size = 0;
    // Without a key name the profile calls deal with the list of keys: first its size, then the
    // names, each closed by a zero and the list by one more.
    PrfQueryProfileSize(hini, "Optionen", nullptr, &size);
    std::string names(size, '\0');
    PrfQueryProfileData(hini, "Optionen", nullptr, names.data(), &size);
    PrfCloseProfile(hini);
    std::vector<std::string> keys;
    // For "Askfordelete\0Quickscan\0\0" the names run from 0 to 12 and from 13 to 22, and the loop
    // stops at 23, where the closing zero stands in place of a name.
    for (std::size_t start = 0; start < names.size() && names[start] != '\0';) {
        const std::size_t end = names.find('\0', start);
        keys.push_back(names.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

TEST(SaveOptionsTest, WritesFiveFourByteKeysInTheirOrder) {
    FixtureMachine machine;
    WriteProfile(machine, kProgramSettings, kInstalled);
    OwnerWindow owner;
    // Drivemap does not fit in two bytes, so a value stored too short would show. Backup is on,
    // yet must not appear among the keys of "Optionen".
    const Options options{.Quickscan = 1,
                          .Drivemap = 0x2000004,
                          .Alldrives = 0,
                          .Askfordelete = 1,
                          .Delete = 0,
                          .Backup = 1};
    EXPECT_EQ(SaveOptions(owner.get(), options, FixtureMachine::kProgramDirectory), 1);
    EXPECT_TRUE(owner.Boxes().empty());
    // The map compared below sorts its keys, so the order in the file has to be checked on its
    // own.
    EXPECT_EQ(
        OptionKeysInFileOrder(owner.get()),
        (std::vector<std::string>{"Askfordelete", "Quickscan", "Drivemap", "Delete", "Alldrives"}));
    EXPECT_EQ(ReadProfile(machine, kProgramSettings).at("Optionen"),
              (std::map<std::string, std::string>{{"Askfordelete", U32Le(1)},
                                                  {"Quickscan", U32Le(1)},
                                                  {"Drivemap", U32Le(0x2000004)},
                                                  {"Delete", U32Le(0)},
                                                  {"Alldrives", U32Le(0)}}));
}

// Off is stored as no key at all. Switching off removes the key, and with it the application that
// held nothing else. Loading afterwards gives off and not the first-run default, because
// SaveOptions has just stored the five options.
TEST(SaveOptionsTest, BackupHasAnApplicationOfItsOwnAndOffLeavesNoKey) {
    const struct {
        const char* name;
        ProfileMap before;
        ULONG backup;
        std::optional<std::string> stored;  // "Erweitert"/"Backup" afterwards
    } cases[] = {
        {"on", kInstalled, 1, U32Le(1)},
        {"off in a file without it", kInstalled, 0, std::nullopt},
        {"switched off again", WithBackup(kInstalled, kBackupOn), 0, std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FixtureMachine machine;
        WriteProfile(machine, kProgramSettings, entry.before);
        OwnerWindow owner;
        Options options{.Drivemap = 4, .Askfordelete = 1, .Backup = entry.backup};
        EXPECT_EQ(SaveOptions(owner.get(), options, FixtureMachine::kProgramDirectory), 1);
        ProfileMap after = ReadProfile(machine, kProgramSettings);
        EXPECT_EQ(after.at("Optionen").size(), 5u);
        if (entry.stored) {
            EXPECT_EQ(after["Erweitert"],
                      (std::map<std::string, std::string>{{"Backup", *entry.stored}}));
        } else {
            EXPECT_EQ(after.count("Erweitert"), 0u);
        }
        Options loaded;
        LoadOptions(owner.get(), loaded, FixtureMachine::kProgramDirectory);
        EXPECT_EQ(loaded.Backup, entry.backup);
        EXPECT_TRUE(owner.Boxes().empty());
    }
}

TEST(SaveOptionsTest, StopsAtTheFirstFailedWriteAndSaysSo) {
    FixtureMachine machine;
    WriteProfile(machine, kProgramSettings, kInstalled);
    OwnerWindow owner;
    Options options = Scrambled();
    // Set after the fixture's own writes, so the count starts with SaveOptions: two writes pass
    // and the third, Drivemap, fails.
    PrfFailWritesAfterForTesting(2);
    const int result = SaveOptions(owner.get(), options, FixtureMachine::kProgramDirectory);
    // Lifted at once, before the checks: the limit belongs to no object of this test and would
    // otherwise carry over into later writes.
    PrfFailWritesAfterForTesting(-1);
    EXPECT_EQ(result, 0);
    ExpectOneErrorBox(owner, "Fehler beim Sichern der Optionen !");
    EXPECT_EQ(options.Drivemap, 7u) << "a save error changes no option";
    // What was written before the failure stays in the file; nothing is rolled back, and Delete
    // and Alldrives do not follow.
    EXPECT_EQ(OptionKeysInFileOrder(owner.get()),
              (std::vector<std::string>{"Askfordelete", "Quickscan"}));
}

// A missing version and a missing file both give 0 without a box, so the caller cannot tell them
// apart.
TEST(ReadFormatVersionTest, IsTheStoredVersionOrZero) {
    // 0x0102 has two different bytes, so a swapped byte order would give 0x0201 and fail.
    const struct {
        const char* name;
        std::optional<ProfileMap> settings;
        USHORT version;
    } cases[] = {
        {"version 10", kInstalled, 10},
        {"another version", ProfileMap{{"Program", {{"Version", U16Le(0x0102)}}}}, 0x0102},
        {"no version", ProfileMap{{"Path", {{"programPath", Sz("C:\\QUORIN")}}}}, 0},
        {"no settings file", {}, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        FixtureMachine machine;
        if (entry.settings) {
            WriteProfile(machine, kProgramSettings, *entry.settings);
        }
        OwnerWindow owner;
        EXPECT_EQ(ReadFormatVersion(owner.get(), FixtureMachine::kProgramDirectory), entry.version);
        EXPECT_TRUE(owner.Boxes().empty());
    }
}

}  // namespace
