/*
 * Resolves OS/2 paths to host paths and spells host paths as OS/2 paths again. Resolve picks a
 * starting folder from the drive letter, the current drive or the host's current directory, cleans
 * the components lexically and first tries the exact spelling in one system call. Only when that
 * fails does it look names up folder by folder. The Dos* queries build on it and on
 * PathBelowDrive, which goes the other way. A per-thread switch, held by ExactSpelling objects,
 * turns the folder-by-folder lookup off.
 */
#include "platform/dos/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/EscapedText.h"
#include "platform/dos/Identity.h"
#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/FolderNames.h"
#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"
#include "platform/dos/detail/UniqueFd.h"

using namespace dos;

namespace {

// The components of a path with "." dropped and ".." taken back lexically, never above the
// start: this is what keeps "c:\..\..\etc" on drive C:.
std::vector<std::string_view> Components(std::string_view path) {
    // The views point into the caller's path, which must outlive them. The reserve is an upper
    // bound: "a\b\c" has two separators and three components. "\a\.\b\..\c" yields a and c.
    std::vector<std::string_view> components;
    components.reserve(std::count_if(path.begin(), path.end(), IsPathSeparator) + 1);
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && IsPathSeparator(path[i]))
            ++i;
        const std::size_t start = i;
        while (i < path.size() && !IsPathSeparator(path[i]))
            ++i;
        const std::string_view component = path.substr(start, i - start);
        if (component.empty() || component == ".")
            continue;
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
            continue;
        }
        components.push_back(component);
    }
    return components;
}

// getcwd allocates the buffer itself here, so it must go back through free. Nothing is returned
// when the directory cannot be named, for instance after it was removed.
std::optional<std::string> HostCurrentDirectory() {
    std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
    if (!cwd)
        return std::nullopt;
    return std::string(cwd.get());
}

// Expects a folder without a trailing slash, except "/" itself. "/srv/c" contains "/srv/c" and
// "/srv/c/a", but not "/srv/cd".
bool IsInside(std::string_view hostPath, std::string_view folder) {
    if (hostPath.substr(0, folder.size()) != folder)
        return false;
    return hostPath.size() == folder.size() || folder == "/" || hostPath[folder.size()] == '/';
}

// The path of `hostPath` below the folder of `drive`, its components joined by '\' ("" for the
// drive's root); none when it does not lie on the drive.
std::optional<std::string> PathBelowDrive(std::string_view hostPath, const DriveMapping& drive) {
    if (!IsInside(hostPath, drive.hostDirectory))
        return std::nullopt;
    // For a drive on "/" the cut already takes the slash away; for another folder the loop does.
    // "/srv/c/a/b" on "/srv/c" becomes "a\b".
    std::string_view below = hostPath.substr(drive.hostDirectory.size());
    while (!below.empty() && below.front() == '/')
        below.remove_prefix(1);
    std::string path;
    std::string spelling;
    for (std::size_t start = 0; start < below.size();) {
        const std::size_t end = std::min(below.find('/', start), below.size());
        path.append(start == 0 ? "" : "\\")
            .append(PathSpelling(below.substr(start, end - start), spelling));
        start = end + 1;
    }
    return path;
}

// The drive holding the host's current directory (the innermost one when drives nest), else the
// boot drive: the drive that "\a" refers to.
const DriveMapping* CurrentDrive(const MachineConfig& config) {
    const DriveMapping* current = nullptr;
    if (const auto cwd = HostCurrentDirectory()) {
        for (const DriveMapping& drive : config.drives) {
            // Of two drives on folders of equal length, the earlier in the table stays.
            if (IsInside(*cwd, drive.hostDirectory) &&
                (current == nullptr ||
                 drive.hostDirectory.size() > current->hostDirectory.size())) {
                current = &drive;
            }
        }
    }
    // Still null when the boot drive is not in the table, so callers have to check.
    return current != nullptr ? current : FindDrive(config, config.bootDrive);
}

// A plain comparison suffices because neither the stored drive folders nor the host's current
// directory carry a trailing slash, apart from "/".
bool IsDriveRoot(const MachineConfig& config, std::string_view hostPath) {
    for (const DriveMapping& drive : config.drives) {
        if (drive.hostDirectory == hostPath)
            return true;
    }
    return false;
}

// One system call answers the common case: every component exists in the case given and none is
// a symbolic link (the last may be one, unless `flags` refuse it). Where openat2 is missing, the
// component walk decides.
UniqueFd OpenExactlyWithoutLinks(const std::string& hostPath, int flags) {
    static std::atomic<bool> available{true};
    if (!available.load(std::memory_order_relaxed))
        return UniqueFd();
    // The structure starts zeroed because the kernel rejects a call with stray values in fields
    // that do not apply.
    open_how how{};
    how.flags = static_cast<__u64>(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS;
    const long fd = syscall(SYS_openat2, AT_FDCWD, hostPath.c_str(), &how, sizeof how);
    // Remembered for the whole process. Relaxed order is enough since the flag guards no other
    // data: a thread that sees it late just makes one more failing call.
    if (fd < 0 && errno == ENOSYS)
        available.store(false, std::memory_order_relaxed);
    return UniqueFd(static_cast<int>(fd));
}

// O_PATH proves that the entry exists without needing permission to read it.
constexpr int kProbeOnly = O_PATH;

// Per thread, so an ExactSpelling object does not change how paths resolve on other threads.
thread_local bool exactSpelling = false;
constexpr int kFolderForReading = O_RDONLY | O_DIRECTORY;

// Resolves the path and, when the exact spelling exists without links, keeps what the probe
// opened with `flags` in `opened`.
APIRET Resolve(const BootedMachine& machine, std::string_view os2Path, HostLocation& location,
               int flags, UniqueFd& opened) {
    // A zero byte would end the host path early and name another file.
    if (os2Path.find('\0') != std::string_view::npos)
        return ERROR_INVALID_NAME;

    // A drive letter always means the drive's root: "C:a" and "C:\a" resolve alike, as no current
    // directory is kept per drive. Without a letter, "\a" starts at the current drive's root and
    // "a" at the host's current directory.
    std::string_view rest = os2Path;
    const DriveMapping* drive = nullptr;
    if (os2Path.size() >= 2 && os2Path[1] == ':') {
        drive = FindDrive(machine.config, os2Path[0]);
        if (drive == nullptr)
            return ERROR_INVALID_DRIVE;
        rest.remove_prefix(2);
    } else if (!os2Path.empty() && IsPathSeparator(os2Path.front())) {
        drive = CurrentDrive(machine.config);
        if (drive == nullptr)
            return ERROR_INVALID_DRIVE;
    }
    // Owns the text that base points at when no drive was chosen, so it has to live as long as
    // base is used.
    std::string currentDirectory;
    std::string_view base;
    if (drive != nullptr) {
        base = drive->hostDirectory;
    } else if (auto cwd = HostCurrentDirectory()) {
        currentDirectory = std::move(*cwd);
        base = currentDirectory;
    } else {
        return ERROR_PATH_NOT_FOUND;
    }

    std::vector<std::string_view> components = Components(rest);
    // A component with an escaped backslash names the host entry holding one; a list keeps the
    // names where the views point.
    std::list<std::string> hostNames;
    for (std::string_view& component : components) {
        std::string hostName;
        // The result lies in hostName only when a different spelling had to be built there. The
        // view is taken from the string after the move into the list, because a short string's
        // characters move along with it.
        if (HostSpelling(component, hostName).data() == hostName.data())
            component = hostNames.emplace_back(std::move(hostName));
    }
    // Also true for a path that cancels itself out, such as "C:\a\..".
    location.isBase = components.empty();
    location.driveRoot = location.isBase && (drive != nullptr || IsDriveRoot(machine.config, base));
    location.base = base;

    // Built in place, in one allocation: the walker resolves a deep path for every folder it
    // lists.
    std::string exact;
    exact.reserve(base.size() + rest.size() + 1);
    exact = base;
    for (std::string_view component : components)
        HostAppend(exact, component);
    // The starting folder itself is not probed: a path without components succeeds even if that
    // folder has disappeared, and leaves `opened` empty.
    if (!location.isBase)
        opened = OpenExactlyWithoutLinks(exact, flags);
    if (location.isBase || opened) {
        location.hostPath = std::move(exact);
        location.exact = true;
        return NO_ERROR;
    }

    // The walk below is skipped, so a name is taken as spelled and no similar existing one
    // replaces it. With a single component the parent is the starting folder, which is not
    // checked.
    if (exactSpelling) {
        // Only the folder on the way must be there as spelled; the name itself is new.
        if (components.size() > 1 &&
            !OpenExactlyWithoutLinks(std::string(HostParent(exact)), kProbeOnly | O_DIRECTORY)) {
            return ERROR_PATH_NOT_FOUND;
        }
        location.hostPath = std::move(exact);
        location.exact = true;
        return NO_ERROR;
    }
    // Grows by the names the lookups return, so each lookup takes place in the folder as the host
    // spells it. If "Docs" is found for "DOCS", the path continues below "Docs" and exact stays
    // false from then on.
    std::string host(base);
    location.exact = true;
    for (std::size_t i = 0; i < components.size(); ++i) {
        FolderName found;
        if (const APIRET error = LookUpName(host, components[i], found); error != NO_ERROR) {
            return error;
        }
        HostAppend(host, found.name);
        location.exact = location.exact && found.name == components[i];
        // A folder on the way must be a real folder: a link there is never followed.
        const bool last = i + 1 == components.size();
        // The last component may be missing: the call still succeeds and gives the path at which a
        // new entry would be created.
        if (!last && (!found.exists || !found.isFolder))
            return ERROR_PATH_NOT_FOUND;
    }
    location.hostPath = std::move(host);
    return NO_ERROR;
}

}  // namespace

// The earlier value is kept so that nested objects work: the inner one's end leaves the outer
// one's setting in force.
ExactSpelling::ExactSpelling() : previous_(exactSpelling) {
    exactSpelling = true;
}

ExactSpelling::~ExactSpelling() {
    exactSpelling = previous_;
}

// Adds a slash only where none is present: "/" and "a" give "/a". An empty path also gives "/a",
// an absolute one.
void dos::HostAppend(std::string& path, std::string_view name) {
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
}

std::string dos::HostJoin(std::string_view folder, std::string_view name) {
    std::string path(folder);
    HostAppend(path, name);
    return path;
}

// "/a/b" gives "/a", "/a" and "/" give "/", and a bare name gives ".". Apart from ".", the result
// is a view into the argument.
std::string_view dos::HostParent(std::string_view hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? hostPath.substr(0, 1) : hostPath.substr(0, slash);
}

std::string_view dos::HostBaseName(std::string_view hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    return slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1);
}

// Works on the text alone and follows no links: "/a/./b/../c" becomes "/a/c". A relative path
// starts at the current directory and comes back unchanged when that is unavailable.
std::string dos::HostNormalPath(std::string_view hostPath) {
    std::string path = "/";
    if (hostPath.empty() || hostPath.front() != '/') {
        auto cwd = HostCurrentDirectory();
        if (!cwd)
            return std::string(hostPath);
        path = std::move(*cwd);
    }
    std::size_t i = 0;
    while (i < hostPath.size()) {
        const std::size_t end = std::min(hostPath.find('/', i), hostPath.size());
        const std::string_view name = hostPath.substr(i, end - i);
        i = end + 1;
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            // The parent is a leading part of path, so its length is where to cut; at "/" it stays
            // 1, and ".." cannot climb higher.
            path.resize(HostParent(path).size());
            continue;
        }
        HostAppend(path, name);
    }
    return path;
}

APIRET dos::ResolveLocation(const BootedMachine& machine, std::string_view os2Path,
                            HostLocation& location) {
    // Closed again on return; only the location is kept.
    UniqueFd probe;
    return Resolve(machine, os2Path, location, kProbeOnly, probe);
}

APIRET dos::OpenFolder(std::string_view os2Path, HostLocation& location, UniqueFd& folder) {
    // When the exact spelling exists as a folder, resolving has already opened it. The second open
    // serves the starting folder itself and names found by the walk.
    const APIRET error =
        Resolve(*CurrentBootedMachine(), os2Path, location, kFolderForReading, folder);
    if (error != NO_ERROR || folder) {
        return error;
    }
    folder =
        UniqueFd(::open(location.hostPath.c_str(), kFolderForReading | O_NOFOLLOW | O_CLOEXEC));
    if (folder) {
        return NO_ERROR;
    }
    const int openError = errno;
    // Handled here because ErrorFromErrno, given an empty path, would turn ENOENT into
    // ERROR_FILE_NOT_FOUND and ELOOP into ERROR_ACCESS_DENIED, while a folder that cannot be
    // reached is a path error.
    return openError == ENOENT || openError == ENOTDIR || openError == ELOOP
               ? ERROR_PATH_NOT_FOUND
               : ErrorFromErrno(openError, {}, ERROR_PATH_NOT_FOUND);
}

APIRET dos::ResolveLocation(std::string_view os2Path, HostLocation& location) {
    return ResolveLocation(*CurrentBootedMachine(), os2Path, location);
}

APIRET ResolvePath(std::string_view os2Path, std::string& hostPath) {
    HostLocation location;
    const APIRET error = ResolveLocation(os2Path, location);
    // On failure the caller's string keeps its old value.
    if (error == NO_ERROR)
        hostPath = std::move(location.hostPath);
    return error;
}

APIRET DosQuerySpelledPath(std::string_view os2Path, std::string& spelled) {
    // Stricter than the resolver: "C:a" and "\a" are refused.
    if (os2Path.size() < 3 || os2Path[1] != ':' || !IsPathSeparator(os2Path[2]))
        return ERROR_INVALID_NAME;
    // One machine serves both steps, so a boot on another thread cannot swap the drive table
    // between resolving and spelling.
    const std::shared_ptr<const BootedMachine> machine = CurrentBootedMachine();
    HostLocation location;
    if (const APIRET error = ResolveLocation(*machine, os2Path, location); error != NO_ERROR)
        return error;
    const DriveMapping* drive = FindDrive(machine->config, os2Path[0]);
    const std::optional<std::string> below =
        drive != nullptr ? PathBelowDrive(location.hostPath, *drive) : std::nullopt;
    if (!below)
        return ERROR_PATH_NOT_FOUND;
    // The drive letter keeps the caller's case, while the names below come from the resolved path.
    // A root comes out without a backslash: "c:\" gives "c:".
    spelled.assign(os2Path.substr(0, 2));
    if (!below->empty())
        spelled.append(1, '\\').append(*below);
    return NO_ERROR;
}

APIRET DosQueryCurrentDisk(ULONG* driveNumber, ULONG* logicalMap) {
    const std::shared_ptr<const BootedMachine> machine = CurrentBootedMachine();
    const DriveMapping* current = CurrentDrive(machine->config);
    if (current == nullptr)
        return ERROR_INVALID_DRIVE;
    // Either output may be null. Drives count from 1 for A:, and the map has bit 0 for A:, so
    // drives C: and D: give 4 + 8 = 12.
    if (driveNumber != nullptr)
        *driveNumber = static_cast<ULONG>(current->letter - 'A' + 1);
    if (logicalMap != nullptr) {
        *logicalMap = 0;
        for (const DriveMapping& drive : machine->config.drives)
            *logicalMap |= ULONG{1} << (drive.letter - 'A');
    }
    return NO_ERROR;
}

APIRET DosQueryCurrentDir(ULONG driveNumber, std::string& directory) {
    const std::shared_ptr<const BootedMachine> machine = CurrentBootedMachine();
    const DriveMapping* drive = nullptr;
    if (driveNumber == 0) {
        drive = CurrentDrive(machine->config);
    } else if (driveNumber <= 26) {
        // 3 gives 'C'. A number above 26 leaves the drive null and ends as ERROR_INVALID_DRIVE.
        drive = FindDrive(machine->config, static_cast<char>('A' + driveNumber - 1));
    }
    if (drive == nullptr)
        return ERROR_INVALID_DRIVE;
    const std::optional<std::string> cwd = HostCurrentDirectory();
    // The host has one current directory for the process, so a drive that does not hold it gets
    // ERROR_PATH_NOT_FOUND. At the drive's root the result is an empty string.
    std::optional<std::string> below = cwd ? PathBelowDrive(*cwd, *drive) : std::nullopt;
    if (!below)
        return ERROR_PATH_NOT_FOUND;
    directory = std::move(*below);
    return NO_ERROR;
}

std::vector<std::string> OtherDriveSpellings(std::string_view os2Path) {
    EntryIdentity entry;
    if (DosQueryEntryIdentity(os2Path, &entry) != NO_ERROR)
        return {};
    // Stays 0 for a path without a drive letter; no drive matches that, so the current drive's
    // spelling is listed too.
    const char ownDrive = os2Path.size() >= 2 && os2Path[1] == ':' ? AsciiUpper(os2Path[0]) : 0;
    std::vector<std::string> spellings;
    for (const DriveMapping& drive : CurrentBootedMachine()->config.drives) {
        const std::optional<std::string> below = PathBelowDrive(entry.hostPath, drive);
        if (drive.letter == ownDrive || !below)
            continue;
        std::string spelling{drive.letter, ':'};
        if (!below->empty())
            spelling.append(1, '\\').append(*below);
        // Confirmed as the entry itself: a host name holding a backslash would make the path name
        // another entry.
        EntryIdentity alias;
        if (DosQueryEntryIdentity(spelling, &alias) == NO_ERROR && alias.SameEntry(entry))
            spellings.push_back(std::move(spelling));
    }
    return spellings;
}
