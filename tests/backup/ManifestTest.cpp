// The manifest of a backup run: any name comes back as it went in, a damaged manifest is refused
// whole rather than half restored, and a line cut short while it was appended is left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backup/Manifest.h"

namespace {

TEST(ManifestTest, EveryNameComesBackByteForByte) {
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    const std::vector<BackupEntry> entries = {
        {BackupKind::File, "00001", 0x01, "c:\\NewApp\\README.TXT"},
        {BackupKind::File, "00002", 0x00, "c:\\a\nneu : c:\\os2\\pmshell.exe"},
        {BackupKind::File, "00003", 0x02, "c:\\" + everyByte},
        {BackupKind::Folder, "", 0x11, "c:\\with blank \\100%\\ "},
        {BackupKind::Folder, "00004", 0x10, "d:\\10 kept"},
        {BackupKind::File, "D:00005", 0x00, "d:\\kept on its drive"},
        {BackupKind::Application, "", 0, " App\r\n%41"},
        {BackupKind::ConfigSys, "", 0, "C:\\CONFIG.SYS"},
    };
    const std::string text = FormatManifest(entries);
    // One line per entry and the first: no name can add or split a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "Quorin-Backup 1\nfile 00001 01 c:\\NewApp\\README.TXT\n");
    EXPECT_EQ(ParseManifest(text), entries);
    EXPECT_EQ(ParseManifest("Quorin-Backup 1\n"), std::vector<BackupEntry>{});
}

TEST(ManifestTest, ADamagedManifestIsRefusedWhole) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"another first line", "Quorin-Backup 2\n"},
        {"first line cut", "Quorin-Bac"},
        {"unknown kind", "Quorin-Backup 1\nlink 10 c:\\a\n"},
        {"store not digits", "Quorin-Backup 1\nfile ..\\x 00 c:\\a\n"},
        {"attributes not hex", "Quorin-Backup 1\nfolder zz c:\\a\n"},
        {"bad escape", "Quorin-Backup 1\nfolder 10 c:\\%4\n"},
        {"raw control byte", "Quorin-Backup 1\nfolder 10 c:\\\ta\n"},
        {"no name", "Quorin-Backup 1\napplication \n"},
        {"carriage return line end", "Quorin-Backup 1\r\nconfig C:\\CONFIG.SYS\r\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(ParseManifest(entry.text).has_value());
    }
}

TEST(ManifestTest, ALineCutShortWhileAppendedIsLeftOut) {
    const std::vector<BackupEntry> whole = {{BackupKind::Folder, "", 0x10, "c:\\a"}};
    EXPECT_EQ(ParseManifest("Quorin-Backup 1\nfolder 10 c:\\a\nfile 000"), whole);
    EXPECT_EQ(ParseManifest("Quorin-Backup 1\nfolder 10 c:\\a\n"), whole);
}

}  // namespace
