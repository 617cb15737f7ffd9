// A damaged manifest never costs a kept piece: a piece that no line names stays in the run, and
// the run with it; a line naming a place no delete keeps from (a relative path, a drive the
// machine lacks, a config file other than the live CONFIG.SYS) is not acted on, and its piece
// stays. A run that holds nothing at all is removed without a fuss.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FixtureProfiles.h"
#include "backup/BackupRestore.h"
#include "backup/BackupRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::Optional;

const ProfileMap kUser = {{"NewApp", {{"Path", Sz("D:\\APP")}}}};
constexpr const char* kWrittenConfig = "SET PATH=C:\\OS2\r\n";

// A run as a delete leaves it, from this manifest:
//   times 00001 00 d:\APP
//   file D:00002 00 d:\APP\ReadMe.txt
//   times 00003 00 c:\TOOLS
//   file 00004 00 c:\TOOLS\Tool.exe
//   folder 00005 10 d:\APP
//   application NewApp
//   times 00006 00 C:\ (the root of drive C:)
//   config C:\CONFIG.SYS
// One per case: each needs a machine of its own.
class KeptRun {
  public:
    KeptRun() {
        machine.WriteHostFile("D:\\APP\\ReadMe.txt", "read me");
        machine.WriteHostFile("C:\\TOOLS\\Tool.exe", "tool");
        machine.WriteHostFile("C:\\QUORIN\\CONFIG.SAV", kWrittenConfig);
        WriteLiveProfiles(machine, kUser);
        configBefore = machine.ReadHostFile("C:\\CONFIG.SYS");
        BackupRun backup(0, "C:\\QUORIN");
        EXPECT_TRUE(backup.KeepFile("d:\\app\\readme.txt"));
        EXPECT_TRUE(backup.KeepFile("c:\\tools\\tool.exe"));
        EXPECT_TRUE(backup.KeepFolder("d:\\app"));
        EXPECT_TRUE(backup.KeepApplication("NewApp"));
        EXPECT_TRUE(backup.ReplaceConfigSys("C:\\QUORIN\\CONFIG.SAV", "C:\\CONFIG.SYS"));
        folder = backup.folder();
        run = folder.substr(folder.rfind('\\') + 1);
    }

    // The line (with its line end) becomes `replacement`.
    void Damage(const std::string& line, const std::string& replacement) const {
        const std::string manifest = folder + "\\MANIFEST";
        std::string text = machine.ReadHostFile(manifest);
        const std::size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << line;
        text.replace(at, line.size(), replacement);
        machine.WriteHostFile(manifest, text);
    }

    RestoreReport Restore() const { return RestoreBackupRun(0, "C:\\QUORIN", run); }

    std::vector<std::string> Refused(const RestoreReport& report) const {
        std::vector<std::string> refused;
        for (const RestoreOutcome& outcome : report.outcomes) {
            if (!outcome.restored) {
                refused.push_back(outcome.entry.name + ": " + outcome.reason);
            }
        }
        return refused;
    }

    // What a host entry holds, or that there is none.
    std::string Content(const std::string& os2Path) const {
        const std::string host = machine.HostPath(os2Path);
        if (!fs::exists(fs::symlink_status(host))) {
            return "<none>";
        }
        return fs::is_directory(host) ? "<folder>" : machine.ReadHostFile(os2Path);
    }

    FixtureMachine machine{{.drives = {{.letter = 'D'}}}};
    std::string configBefore;
    std::string folder;
    std::string run;
};

TEST(DamagedManifestTest, APieceThatNoLineNamesStaysInTheRunAndIsReported) {
    const struct {
        const char* name;
        const char* lostLine;           // lost from the manifest
        const char* stray;              // a file put into the run besides, or nothing
        std::vector<RunPiece> unnamed;  // in the run folder
        const char* stillGone;          // the piece's old place, where nothing may come back
    } cases[] = {
        {"a file line lost",
         "file 00004 00 c:\\TOOLS\\Tool.exe\n",
         nullptr,
         {{"000\\00004", ""}},
         "C:\\TOOLS\\Tool.exe"},
        {"an application line lost",
         "application NewApp\n",
         nullptr,
         {{"PROFILE.INI", "NewApp"}},
         nullptr},
        {"the config line lost",
         "config C:\\CONFIG.SYS\n",
         nullptr,
         {{"CONFIG.SAV", ""}, {"CONFIG.SYS", ""}},
         nullptr},
        {"a stray file in the run", "", "notes.txt", {{"notes.txt", ""}}, nullptr},
    };
    for (const auto& lost : cases) {
        SCOPED_TRACE(lost.name);
        KeptRun test;
        test.Damage(lost.lostLine, "");
        if (lost.stray != nullptr) {
            test.machine.WriteHostFile(test.folder + "\\" + lost.stray, "stray");
        }
        std::vector<RunPiece> unnamed;
        for (const RunPiece& piece : lost.unnamed) {
            unnamed.push_back({test.folder + "\\" + piece.path, piece.application});
        }

        const RestoreReport report = test.Restore();
        EXPECT_FALSE(report.AllRestored());
        EXPECT_THAT(test.Refused(report), IsEmpty()) << "every named piece went back";
        std::vector<RunPiece> reported = report.unnamed;
        std::sort(reported.begin(), reported.end(),
                  [](const RunPiece& a, const RunPiece& b) { return a.path < b.path; });
        EXPECT_EQ(reported, unnamed);
        EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), ElementsAre(test.run)) << "the run stays";
        for (const RunPiece& piece : lost.unnamed) {
            const std::string kept = test.folder + "\\" + piece.path;
            EXPECT_NE(test.Content(kept), "<none>") << kept;
        }
        if (lost.stillGone != nullptr) {
            EXPECT_EQ(test.Content(lost.stillGone), "<none>");
        }
        if (!lost.unnamed.front().application.empty()) {
            EXPECT_EQ(ReadProfile(test.machine, test.folder + "\\PROFILE.INI"), kUser);
        }
        // Again: the same report, no dead end and no loss.
        EXPECT_EQ(test.Restore().unnamed.size(), unnamed.size());
        EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), ElementsAre(test.run));
    }
}

TEST(DamagedManifestTest, ALineNamingNoPlaceADeleteKeepsFromIsNotActedOn) {
    const char* const kNoPath = "not an absolute path on a drive of this machine; not acted on";
    const char* const kNoConfig = "not the CONFIG.SYS of the boot drive; not acted on";
    const struct {
        const char* name;
        const char* line;
        const char* damaged;
        const char* piece;      // in the run folder: it stays
        const char* elsewhere;  // where the line could reach: as it was
        const char* reason;
    } cases[] = {
        {"relative file", "c:\\TOOLS\\Tool.exe", "Tool.exe", "000\\00004", "Tool.exe", kNoPath},
        {"relative folder", "folder 00005 10 d:\\APP", "folder 00005 10 d:\\APP\nfolder 10 NEWDIR",
         nullptr, "NEWDIR", kNoPath},
        {"root of the current drive", "c:\\TOOLS\\Tool.exe", "\\TOOLS\\Tool.exe", "000\\00004",
         "C:\\TOOLS\\Tool.exe", kNoPath},
        {"drive without backslash", "c:\\TOOLS\\Tool.exe", "c:Tool.exe", "000\\00004",
         "C:\\Tool.exe", kNoPath},
        {"unmapped drive", "c:\\TOOLS\\Tool.exe", "e:\\TOOLS\\Tool.exe", "000\\00004",
         "E:\\TOOLS\\Tool.exe", kNoPath},
        {"another file as config", "config C:\\CONFIG.SYS", "config C:\\OLD.SYS", "CONFIG.SYS",
         "C:\\OLD.SYS", kNoConfig},
        {"CONFIG.SYS of another drive", "config C:\\CONFIG.SYS", "config D:\\CONFIG.SYS",
         "CONFIG.SAV", "D:\\CONFIG.SYS", kNoConfig},
    };
    for (const auto& line : cases) {
        SCOPED_TRACE(line.name);
        KeptRun test;
        // Holding what the delete wrote, as the live CONFIG.SYS does: a restore would replace it.
        test.machine.WriteHostFile("C:\\OLD.SYS", kWrittenConfig);
        test.machine.WriteHostFile("D:\\CONFIG.SYS", kWrittenConfig);
        test.Damage(line.line, line.damaged);
        const std::string elsewhere = test.Content(line.elsewhere);
        const std::string damagedName =
            std::string(line.damaged).substr(std::string_view(line.damaged).rfind(' ') + 1);

        const RestoreReport report = test.Restore();
        EXPECT_THAT(test.Refused(report), ElementsAre(damagedName + ": " + line.reason));
        EXPECT_THAT(report.unnamed, IsEmpty());
        EXPECT_EQ(test.Content(line.elsewhere), elsewhere);
        if (line.piece != nullptr) {
            EXPECT_NE(test.Content(test.folder + "\\" + line.piece), "<none>");
        }
        EXPECT_EQ(test.machine.ReadHostFile("C:\\CONFIG.SYS"),
                  line.reason == kNoConfig ? kWrittenConfig : test.configBefore);
        EXPECT_THAT(ReadBackupRun("C:\\QUORIN", test.run),
                    Optional(ElementsAre(Field(&BackupEntry::name, damagedName))))
            << "the refused line stays in the run";
    }
}

TEST(DamagedManifestTest, ACleanRunGoesBackWholeAndIsRemoved) {
    const struct {
        const char* name;
        const char* line;
        const char* spelled;
    } cases[] = {
        {"as the delete wrote it", "", ""},
        {"CONFIG.SYS in other letter case", "config C:\\CONFIG.SYS", "config c:\\config.sys"},
        // ".." never climbs above a drive's root: the file lands on its drive.
        {"climbing above the root", "c:\\TOOLS\\Tool.exe", "c:\\..\\..\\..\\TOOLS\\Tool.exe"},
    };
    for (const auto& clean : cases) {
        SCOPED_TRACE(clean.name);
        KeptRun test;
        test.Damage(clean.line, clean.spelled);
        const RestoreReport report = test.Restore();
        EXPECT_TRUE(report.AllRestored());
        EXPECT_EQ(report.outcomes.size(), 5u);
        EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty());
        EXPECT_EQ(test.machine.ReadHostFile("C:\\TOOLS\\Tool.exe"), "tool");
        EXPECT_EQ(test.machine.ReadHostFile("D:\\APP\\ReadMe.txt"), "read me");
        EXPECT_EQ(test.machine.ReadHostFile("C:\\CONFIG.SYS"), test.configBefore);
        EXPECT_EQ(ReadProfile(test.machine, kUserProfile), kUser);
        EXPECT_FALSE(fs::exists(test.machine.root() + "/TOOLS"));
    }
}

TEST(EmptyRunTest, ARunThatHoldsNothingIsRemovedAsPutBack) {
    const struct {
        const char* name;
        const char* manifest;  // nothing: none at all
    } cases[] = {
        {"the first line only", "Quorin-Backup 1\n"},
        {"an empty manifest", ""},
        {"no manifest", nullptr},
    };
    for (const auto& empty : cases) {
        SCOPED_TRACE(empty.name);
        FixtureMachine machine;
        machine.Mkdir("C:\\QUORIN\\BACKUP\\20261216-120000");
        if (empty.manifest != nullptr) {
            machine.WriteHostFile("C:\\QUORIN\\BACKUP\\20261216-120000\\MANIFEST", empty.manifest);
        }
        const auto listed = ReadBackupRun("C:\\QUORIN", "20261216-120000");
        EXPECT_THAT(listed, Optional(IsEmpty()));
        const RestoreReport report = RestoreBackupRun(0, "C:\\QUORIN", "20261216-120000");
        EXPECT_TRUE(report.AllRestored());
        EXPECT_THAT(report.outcomes, IsEmpty());
        EXPECT_THAT(ListBackupRuns("C:\\QUORIN"), IsEmpty());
    }
}

TEST(EmptyRunTest, AStrayPieceBesideNoManifestStays) {
    FixtureMachine machine;
    machine.WriteHostFile("C:\\QUORIN\\BACKUP\\20261216-120000\\000\\00001", "kept");
    const RestoreReport report = RestoreBackupRun(0, "C:\\QUORIN", "20261216-120000");
    EXPECT_FALSE(report.AllRestored());
    EXPECT_THAT(report.unnamed,
                ElementsAre(RunPiece{"C:\\QUORIN\\BACKUP\\20261216-120000\\000\\00001", ""}));
    EXPECT_EQ(machine.ReadHostFile("C:\\QUORIN\\BACKUP\\20261216-120000\\000\\00001"), "kept");
}

}  // namespace
