#include "platform/dos/DriveFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/HostIo.h"

using namespace dos;

namespace {

bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// A mount point of /proc/self/mountinfo as the host spells it: the file writes a space, a tab,
// a line break and a backslash as three octal digits after a backslash.
std::string UnescapeMountPath(std::string_view text) {
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view digits = text.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                path += static_cast<char>(std::stoi(std::string(digits), nullptr, 8));
                i += 3;
                continue;
            }
        }
        path += text[i];
    }
    return path;
}

bool IsAtOrBelow(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return true;
    }
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// The host's name of the file system that holds `realFolder`: that of the longest mount point
// above it.
std::string HostFileSystemType(const std::string& realFolder) {
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    std::string bestPoint;
    std::string bestType;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        const std::size_t separator = line.find(" - ");
        if (separator == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(separator + 3));
        std::string type;
        rest >> type;
        point = UnescapeMountPath(point);
        if (IsAtOrBelow(realFolder, point) && point.size() >= bestPoint.size()) {
            bestPoint = point;
            bestType = type;
        }
    }
    return bestType;
}

struct FileSystemName {
    std::string_view hostType;
    std::string_view os2Name;
};

constexpr std::array kHostFileSystems{
    FileSystemName{"vfat", "FAT"},       FileSystemName{"msdos", "FAT"},
    FileSystemName{"exfat", "FAT"},      FileSystemName{"iso9660", "CDFS"},
    FileSystemName{"udf", "CDFS"},       FileSystemName{"nfs", "LAN"},
    FileSystemName{"nfs4", "LAN"},       FileSystemName{"cifs", "LAN"},
    FileSystemName{"smb3", "LAN"},       FileSystemName{"smbfs", "LAN"},
    FileSystemName{"fuse.sshfs", "LAN"}, FileSystemName{"9p", "LAN"},
};

constexpr std::array<std::string_view, 4> kKnownFileSystems{"HPFS", "FAT", "CDFS", "LAN"};

void SetFileSystem(DriveMapping& drive, std::string_view os2Name) {
    drive.fileSystem = std::string(os2Name);
    drive.remote = os2Name == "LAN";
}

// The folder of a drive as it must be: absolute, on one line, an existing folder.
bool CheckFolder(const std::string& folder, const std::string& quoted, std::string* error) {
    if (folder.empty() || folder.front() != '/') {
        return Fail(error,
                    quoted + ": the folder \"" + folder + "\" is not absolute; give it from / on");
    }
    if (folder.find('\n') != std::string::npos) {
        return Fail(error, quoted + ": the folder name holds a line break");
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return Fail(error, quoted + ": the folder " + folder + " does not exist");
    }
    if (!S_ISDIR(info.st_mode)) {
        return Fail(error, quoted + ": " + folder + " is not a folder");
    }
    return true;
}

// The drive on `folder` with the host's file system; `named` starts each message.
std::optional<DriveMapping> MakeHostDrive(char letter, const std::string& folder,
                                          const std::string& named, std::string* error) {
    if (!CheckFolder(folder, named, error)) {
        return std::nullopt;
    }
    DriveMapping drive{.letter = AsciiUpper(letter), .hostDirectory = folder};
    const std::string type = HostFileSystemType(RealHostPath(folder).value_or(folder));
    SetFileSystem(drive, "HPFS");
    for (const FileSystemName& known : kHostFileSystems) {
        if (known.hostType == type) {
            SetFileSystem(drive, known.os2Name);
        }
    }
    return drive;
}

}  // namespace

std::optional<DriveMapping> HostFileSystemDrive(char letter, const std::string& folder,
                                                std::string* error) {
    return MakeHostDrive(letter, folder, "drive " + std::string(1, AsciiUpper(letter)) + ":",
                         error);
}

std::optional<DriveMapping> ParseDriveMap(std::string_view text, std::string* error) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    std::size_t folderStart = 2;
    if (text.size() >= 3 && text[1] == ':' && text[2] == '=') {
        folderStart = 3;
    }
    if (text.size() < 2 || !IsAsciiLetter(text[0]) || text[folderStart - 1] != '=') {
        Fail(error, quoted + " is not of the form C=FOLDER[,FILESYSTEM]");
        return std::nullopt;
    }
    const char letter = AsciiUpper(text[0]);
    if (letter < 'C') {
        Fail(error, quoted + ": " + std::string(1, letter) +
                        ": is a floppy drive; give a drive from C to Z");
        return std::nullopt;
    }
    // The part after the last comma names the file system, unless the whole is a folder: a
    // folder's name may hold commas.
    std::string_view rest = text.substr(folderStart);
    std::optional<std::string> fileSystem;
    struct stat info {};
    const std::size_t comma = rest.rfind(',');
    if (comma != std::string_view::npos &&
        !(::stat(std::string(rest).c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
        fileSystem.emplace();
        for (char c : rest.substr(comma + 1)) {
            *fileSystem += AsciiUpper(c);
        }
        rest = rest.substr(0, comma);
    }
    auto drive = MakeHostDrive(letter, std::string(rest), quoted, error);
    if (!drive) {
        return std::nullopt;
    }
    if (fileSystem) {
        if (std::find(kKnownFileSystems.begin(), kKnownFileSystems.end(), *fileSystem) ==
            kKnownFileSystems.end()) {
            Fail(error, quoted + ": unknown file system \"" + *fileSystem +
                            "\"; give HPFS, FAT, CDFS or LAN, or none to take the host's");
            return std::nullopt;
        }
        SetFileSystem(*drive, *fileSystem);
    }
    return drive;
}

std::optional<NestedDrives> NestedDriveFolders(const std::vector<DriveMapping>& drives) {
    std::vector<std::string> real;
    for (const DriveMapping& drive : drives) {
        real.push_back(RealHostPath(drive.hostDirectory).value_or(drive.hostDirectory));
    }
    for (std::size_t outer = 0; outer < drives.size(); ++outer) {
        for (std::size_t inner = 0; inner < drives.size(); ++inner) {
            if (outer != inner && IsAtOrBelow(real[inner], real[outer]) &&
                (real[inner] != real[outer] || inner > outer)) {
                return NestedDrives{inner, outer};
            }
        }
    }
    return std::nullopt;
}

bool DriveFoldersApart(const std::vector<DriveMapping>& drives, std::string* error) {
    const std::optional<NestedDrives> nested = NestedDriveFolders(drives);
    if (!nested) {
        return true;
    }
    const DriveMapping& inner = drives[nested->inner];
    const DriveMapping& outer = drives[nested->outer];
    return Fail(error, "the folder of drive " + std::string(1, inner.letter) + ": (" +
                           inner.hostDirectory + ") lies inside that of drive " +
                           std::string(1, outer.letter) + ": (" + outer.hostDirectory +
                           "), so its entries would be seen twice");
}
