/*
 * Turns the text of a drive table into drive mappings sorted by letter and starts the machine with
 * them. The text comes from the environment or, without it, from a table with a single drive C:.
 * It is split at ';' into entries and each entry at ',' into fields; the first fault ends the
 * parse. The boot drive is settled last, because it has to be one of the parsed drives.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/dos/Machine.h"
#include "platform/dos/detail/Ascii.h"

using namespace dos;

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part, so
// the result always has a first element. The parts are views into `text` and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Returns false so that a caller can report and leave in one statement; a null `error` drops the
// message.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

// Fills `drive` field by field, so after a failure it may be half set and must be dropped.
// "d:=/srv/x, hpfs ,REMOTE" gives letter D, folder /srv/x, file system HPFS and remote set.
bool ParseEntry(std::string_view entry, DriveMapping& drive, std::string* error) {
    const std::string quoted = "\"" + std::string(entry) + "\"";
    if (entry.size() < 3 || entry[1] != ':' || entry[2] != '=') {
        return Fail(error,
                    "drive entry " + quoted + " is not of the form X:=HOSTDIR[,FSNAME[,remote]]");
    }
    if (!IsAsciiLetter(entry[0]))
        return Fail(error, "drive entry " + quoted + " has no drive letter");
    drive.letter = AsciiUpper(entry[0]);

    const std::vector<std::string_view> fields = Split(entry.substr(3), ',');
    if (fields.size() > 3)
        return Fail(error, "drive entry " + quoted + " has too many fields");
    // The folder is not trimmed, unlike the later fields: "C:= /a" fails because its first
    // character is a space.
    drive.hostDirectory = std::string(fields[0]);
    if (drive.hostDirectory.empty() || drive.hostDirectory.front() != '/') {
        return Fail(error, "drive entry " + quoted + " needs an absolute host folder");
    }
    if (fields.size() > 1) {
        const std::string_view fileSystem = Trim(fields[1]);
        if (fileSystem.empty())
            return Fail(error, "drive entry " + quoted + " has an empty file system");
        drive.fileSystem.clear();
        for (char c : fileSystem)
            drive.fileSystem += AsciiUpper(c);
    }
    if (fields.size() > 2) {
        if (!EqualsIgnoringCase(Trim(fields[2]), "remote")) {
            return Fail(error,
                        "drive entry " + quoted + ": the third field can only be \"remote\"");
        }
        drive.remote = true;
    }
    return true;
}

// A relative XDG_DATA_HOME is passed over in favour of HOME. With HOME=/home/u alone the table is
// "C:=/home/u/.local/share/quorin/drive_c".
std::optional<std::string> DefaultDriveTable(std::string* error) {
    std::string dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        dataHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        dataHome = std::string(home) + "/.local/share";
    } else {
        Fail(error, "neither OS2_DRIVES nor HOME is set, so drive C: has no host folder");
        return std::nullopt;
    }
    return "C:=" + dataHome + "/quorin/drive_c";
}

}  // namespace

std::optional<std::vector<DriveMapping>> ParseDriveTable(std::string_view table,
                                                         std::string* error) {
    std::vector<DriveMapping> drives;
    for (std::string_view entry : Split(table, ';')) {
        entry = Trim(entry);
        if (entry.empty())
            continue;  // "C:=/a;" and "C:=/a;;D:=/b" are fine
        DriveMapping drive;
        if (!ParseEntry(entry, drive, error))
            return std::nullopt;
        // Letters are already in upper case here, so "c:=/a;C:=/b" counts as a duplicate.
        if (std::any_of(drives.begin(), drives.end(), [&drive](const DriveMapping& known) {
                return known.letter == drive.letter;
            })) {
            Fail(error, std::string("drive ") + drive.letter + ": is given twice");
            return std::nullopt;
        }
        drives.push_back(std::move(drive));
    }
    // Reached with a table of nothing but spaces and semicolons, since blank entries are skipped
    // above.
    if (drives.empty()) {
        Fail(error, "the drive table names no drive");
        return std::nullopt;
    }
    std::sort(drives.begin(), drives.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
    return drives;
}

bool BootMachineFromEnvironment(std::string* error) {
    std::optional<std::string> table;
    // An empty OS2_DRIVES counts as unset and leads to the default table.
    if (const char* drives = std::getenv("OS2_DRIVES"); drives != nullptr && drives[0] != '\0') {
        table = drives;
    } else {
        table = DefaultDriveTable(error);
        if (!table)
            return false;
    }
    MachineConfig config;
    auto drives = ParseDriveTable(*table, error);
    if (!drives)
        return false;
    config.drives = std::move(*drives);
    return BootMachineWithBootVariable(std::move(config), error);
}

bool BootMachineWithBootVariable(MachineConfig config, std::string* error) {
    if (const char* boot = std::getenv("OS2_BOOTDRIVE"); boot != nullptr && boot[0] != '\0') {
        const std::string_view letter = boot;
        // Accepts "c" and "C:", but neither "C:\" nor "CD". The empty value was ruled out above,
        // so the first character exists.
        if (!IsAsciiLetter(letter[0]) || (letter.size() > 1 && letter.substr(1) != ":")) {
            return Fail(error,
                        "OS2_BOOTDRIVE \"" + std::string(letter) + "\" is not a drive letter");
        }
        config.bootDrive = AsciiUpper(letter[0]);
    }
    // Runs without OS2_BOOTDRIVE too, so the boot drive already in `config` is checked as well.
    // The comparison is exact: a caller that builds its own drives needs upper-case letters to
    // match the variable.
    if (std::none_of(config.drives.begin(), config.drives.end(),
                     [&config](const DriveMapping& d) { return d.letter == config.bootDrive; })) {
        return Fail(error, std::string("the boot drive ") + config.bootDrive +
                               ": is not in the drive table");
    }
    return BootMachine(std::move(config), error);
}
