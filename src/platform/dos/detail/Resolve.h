// The resolver behind ResolvePath, with what the other Dos* calls need to know besides the host
// path. Host paths are joined and split here only.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/Types.h"
#include "platform/dos/detail/MachineState.h"
#include "platform/dos/detail/UniqueFd.h"

namespace dos {

struct HostLocation {
    std::string hostPath;    // the host path the OS/2 path names
    std::string base;        // the folder it cannot leave: the drive's root, or the current
                             // directory for a relative path
    bool isBase = false;     // the path names `base` itself (no component)
    bool driveRoot = false;  // the path names a drive's root folder
    // Every component is spelled as the host stores it (or, the last, names nothing), so no other
    // entry that differs only in letter case was chosen.
    bool exact = false;
};

APIRET ResolveLocation(std::string_view os2Path, HostLocation& location);
APIRET ResolveLocation(const BootedMachine& machine, std::string_view os2Path,
                       HostLocation& location);

// Resolves a folder and opens it for reading its entries, in one system call when the path is
// spelled as the host stores it. ERROR_PATH_NOT_FOUND when there is no such folder; a folder that
// exists but cannot be opened gives its own error (ERROR_ACCESS_DENIED, a path too long for the
// host), so that a walk can tell a folder it could not read from one that went away.
APIRET OpenFolder(std::string_view os2Path, HostLocation& location, UniqueFd& folder);

// '\\' and '/' both separate the components of an OS/2 path.
inline bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string HostJoin(std::string_view folder, std::string_view name);
void HostAppend(std::string& path, std::string_view name);  // HostJoin in place
std::string_view HostParent(std::string_view hostPath);
std::string_view HostBaseName(std::string_view hostPath);
// The absolute spelling of a host path (a relative one starts from the current directory), with
// "." and ".." taken out by name and no doubled "/": one spelling per file for whoever keys by it.
std::string HostNormalPath(std::string_view hostPath);

}  // namespace dos
