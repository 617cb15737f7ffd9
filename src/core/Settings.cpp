#include "core/Settings.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/WorkFiles.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/Messages.h"
#include "platform/prf/ProfileHandle.h"

namespace {

constexpr const char* kOptionsApp = "Optionen";
// Options beyond the five of "Optionen" live in an application of their own, so that "Optionen"
// stays as every earlier version reads and writes it.
constexpr const char* kExtendedApp = "Erweitert";
constexpr const char* kBackupKey = "Backup";
constexpr ULONG kErrorStyle = MB_OK | MB_ERROR | MB_MOVEABLE;

// The stored options in the order they are always read and written.
struct StoredOption {
    const char* key;
    ULONG Options::*field;
};
constexpr std::array<StoredOption, 5> kStoredOptions{{
    {"Askfordelete", &Options::Askfordelete},
    {"Quickscan", &Options::Quickscan},
    {"Drivemap", &Options::Drivemap},
    {"Delete", &Options::Delete},
    {"Alldrives", &Options::Alldrives},
}};

void ShowSettingsError(HWND owner, const char* text) {
    WinMessageBox(HWND_DESKTOP, owner, text, "Quorin", 0, kErrorStyle);
}

void ReportProgramDirectoryError(HWND owner, const char* text) {
    ShowSettingsError(owner, text);
    WinPostMsg(owner, WM_QUIT, nullptr, nullptr);
}

std::string SettingsPath(std::string_view programDirectory) {
    return WorkFilePath(programDirectory, kSettingsFile);
}

}  // namespace

std::optional<std::string> ReadProgramDirectory(HWND owner) {
    ProfileHandle profile(WinQueryAnchorBlock(owner), std::string(kSettingsFile));
    const HINI hini = profile.get();
    if (hini == 0) {
        ReportProgramDirectoryError(
            owner,
            "Fehler beim Öffnen der Ini-Datei.\nDas Programm kann nicht fortgesetzt werden !");
        return std::nullopt;
    }
    // Ask for the length first so that no directory is ever cut short.
    ULONG size = 0;
    PrfQueryProfileSize(hini, "Path", "programPath", &size);
    std::string directory(std::max<ULONG>(size, sizeof "Fehler") + 1, '\0');
    const ULONG copied =
        PrfQueryProfileString(hini, "Path", "programPath", "Fehler", directory.data(),
                              static_cast<ULONG>(directory.size()));
    if (copied == 0) {
        ReportProgramDirectoryError(
            owner,
            "Fehler beim Lesen der Ini-Datei.\nDas Programm kann nicht fortgesetzt werden !");
        return std::nullopt;
    }
    directory.resize(directory.find('\0'));
    if (!profile.Close()) {
        ReportProgramDirectoryError(
            owner,
            "Fehler beim Schließen der OS2.INI.\nDas Programm kann nicht fortgesetzt werden !");
        return std::nullopt;
    }
    return directory;
}

Options& LoadOptions(HWND owner, Options& options, std::string_view programDirectory) {
    const ProfileHandle profile(WinQueryAnchorBlock(owner), SettingsPath(programDirectory));
    const HINI hini = profile.get();
    if (hini == 0) {
        ReportOptionsError(owner, options, OptionsErrorKind::Load);
        return options;
    }
    // Off is stored as no key: a settings file that holds options but no Backup keeps it off. One
    // that holds no options yet comes from a program directory that never ran: it starts on.
    ULONG backupSize = sizeof options.Backup;
    if (!PrfQueryProfileData(hini, kExtendedApp, kBackupKey, &options.Backup, &backupSize) ||
        backupSize != sizeof options.Backup) {
        ULONG optionsSize = 0;
        PrfQueryProfileSize(hini, kOptionsApp, nullptr, &optionsSize);
        options.Backup = optionsSize == 0 ? 1 : 0;
    }
    // One size variable for all reads: each read passes on the length the one before copied.
    ULONG size = sizeof(ULONG);
    for (const StoredOption& option : kStoredOptions) {
        if (!PrfQueryProfileData(hini, kOptionsApp, option.key, &(options.*option.field), &size)) {
            ReportOptionsError(owner, options, OptionsErrorKind::Load);
            return options;
        }
    }
    return options;
}

int SaveOptions(HWND owner, const Options& options, std::string_view programDirectory) {
    Options unchanged = options;  // a save error changes no option
    const ProfileHandle profile(WinQueryAnchorBlock(owner), SettingsPath(programDirectory));
    const HINI hini = profile.get();
    if (hini == 0) {
        ReportOptionsError(owner, unchanged, OptionsErrorKind::Save);
        return 0;
    }
    for (const StoredOption& option : kStoredOptions) {
        const ULONG value = options.*option.field;
        if (!PrfWriteProfileData(hini, kOptionsApp, option.key, &value, sizeof value)) {
            ReportOptionsError(owner, unchanged, OptionsErrorKind::Save);
            return 0;
        }
    }
    // Off is stored as no key at all, so that a settings file with the defaults holds nothing new.
    const ULONG backup = options.Backup;
    if (!PrfWriteProfileData(hini, kExtendedApp, kBackupKey, backup != 0 ? &backup : nullptr,
                             backup != 0 ? sizeof backup : 0)) {
        ReportOptionsError(owner, unchanged, OptionsErrorKind::Save);
        return 0;
    }
    return 1;
}

void ReportOptionsError(HWND owner, Options& options, OptionsErrorKind which) {
    if (which == OptionsErrorKind::Save) {
        ShowSettingsError(owner, "Fehler beim Sichern der Optionen !");
        return;
    }
    ShowSettingsError(owner,
                      "Fehler beim Lesen der Optionen.\nDas Programm setzt Optionen zurück !");
    ResetOptions(options);
}

Options& ResetOptions(Options& options) {
    options.Quickscan = 0;
    options.Drivemap = 4;
    options.Alldrives = 0;
    options.Askfordelete = 1;
    options.Delete = 0;
    return options;
}

USHORT ReadFormatVersion(HWND owner, std::string_view programDirectory) {
    const ProfileHandle profile(WinQueryAnchorBlock(owner), SettingsPath(programDirectory));
    if (profile.get() == 0) {
        return 0;
    }
    USHORT version = 0;
    ULONG size = sizeof version;
    const BOOL read = PrfQueryProfileData(profile.get(), "Program", "Version", &version, &size);
    return read ? version : 0;
}

int WriteFormatVersion(HWND owner, std::string_view programDirectory, USHORT version) {
    ProfileHandle profile(WinQueryAnchorBlock(owner), SettingsPath(programDirectory));
    const unsigned char bytes[2] = {static_cast<unsigned char>(version & 0xFF),
                                    static_cast<unsigned char>(version >> 8)};
    if (profile.get() == 0 ||
        !PrfWriteProfileData(profile.get(), "Program", "Version", bytes, sizeof bytes) ||
        !profile.Close()) {
        ShowSettingsError(owner, "Fehler beim Sichern der Optionen !");
        return 0;
    }
    return 1;
}
