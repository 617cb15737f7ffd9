/*
 * Keeps a drive table as a small text file that can be edited by hand, and turns it into a
 * MachineConfig and back. Reading goes line by line and is strict: one bad line rejects the whole
 * table, so no half-read configuration reaches the caller. Writing builds the complete text first
 * and then puts it in place in one commit. The two share the line format, so a change to one needs
 * the same change in the other.
 */
#include "platform/dos/StoredDrives.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/HostIo.h"

using namespace dos;

namespace {

// It starts with '#', so ReadStoredDrives passes over it.
constexpr std::string_view kHeading =
    "# Laufwerke dieses Programmverzeichnisses (quorin-cli init --map, Seite \"Laufwerke\")\n";

// Returns false in every case, so that a caller can report and leave in one statement; a null
// `error` drops the message.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// "C:" as one upper-case letter, or '\0'.
char DriveLetter(std::string_view word) {
    return word.size() == 2 && word[1] == ':' && IsAsciiLetter(word[0]) ? AsciiUpper(word[0])
                                                                        : '\0';
}

// One "drive X: FS[,remote] FOLDER" line after its first word; the folder is the rest of the line,
// spaces and all.
bool ParseDriveLine(std::istringstream& words, DriveMapping& drive) {
    // From "drive d: LAN,remote /srv/my files" this gives letter D, remote set, file system LAN
    // and folder "/srv/my files".
    std::string letter;
    std::string fileSystem;
    words >> letter >> fileSystem;
    std::string folder;
    std::getline(words >> std::ws, folder);
    drive.letter = DriveLetter(letter);
    drive.remote = fileSystem.ends_with(",remote");
    drive.fileSystem = fileSystem.substr(0, fileSystem.find(','));
    drive.hostDirectory = folder;
    return drive.letter != '\0' && !drive.fileSystem.empty() && folder.starts_with('/');
}

}  // namespace

std::optional<MachineConfig> ReadStoredDrives(const std::string& hostFolder, std::string* error) {
    const std::string path = hostFolder + "/" + std::string(kDriveTableFile);
    std::ifstream file(path);
    if (!file) {
        // A missing file is the ordinary case and leaves `error` untouched, which is how callers
        // tell it from a file that exists but cannot be opened.
        if (errno != ENOENT) {
            Fail(error, path + " cannot be read");
        }
        return std::nullopt;
    }
    MachineConfig machine;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        bool good = true;
        if (first == "drive") {
            DriveMapping drive;
            // Letters are compared after ParseDriveLine has made them upper-case, so "c:" clashes
            // with an earlier "C:".
            good =
                ParseDriveLine(words, drive) &&
                std::none_of(machine.drives.begin(), machine.drives.end(),
                             [&drive](const DriveMapping& d) { return d.letter == drive.letter; });
            machine.drives.push_back(std::move(drive));
        } else if (first == "boot") {
            std::string letter;
            words >> letter;
            machine.bootDrive = DriveLetter(letter);
            good = machine.bootDrive != '\0';
        } else {
            good = first.empty() || first.starts_with('#');
        }
        if (!good) {
            Fail(error, path + ", line " + std::to_string(number) + ": \"" + line +
                            "\" is no drive table line; run quorin-cli init --map anew or mend it");
            return std::nullopt;
        }
    }
    if (machine.drives.empty()) {
        Fail(error, path + " names no drive");
        return std::nullopt;
    }
    std::sort(machine.drives.begin(), machine.drives.end(),
              [](const DriveMapping& a, const DriveMapping& b) { return a.letter < b.letter; });
    return machine;
}

bool WriteStoredDrives(const std::string& hostFolder, const MachineConfig& machine,
                       std::string* error) {
    std::string text(kHeading);
    text += "boot " + std::string(1, machine.bootDrive) + ":\n";
    for (const DriveMapping& drive : machine.drives) {
        text += "drive " + std::string(1, drive.letter) + ": " + drive.fileSystem +
                (drive.remote ? ",remote " : " ") + drive.hostDirectory + "\n";
    }
    const std::string path = hostFolder + "/" + std::string(kDriveTableFile);
    ReplacementFile file;
    std::size_t written = 0;
    // Commit runs only after the whole text is written, so a table cut short is never put in
    // place.
    if (file.Create(path) != NO_ERROR ||
        WriteFully(file.fd(), text.data(), text.size(), written) != NO_ERROR ||
        file.Commit() != NO_ERROR) {
        return Fail(error, path + " cannot be written");
    }
    return true;
}

bool DriveTableFromEnvironment() {
    // A variable set to an empty string counts as set.
    return std::getenv("OS2_DRIVES") != nullptr;
}
