/*
 * Walks a folder tree through open directory descriptors, either collecting its paths or removing
 * it. OpenTreeRoot opens the top folder and notes its device; ListBelow and DeleteBelow then
 * recurse, both reading folders through ForEachEntry, which refuses a subfolder on another device.
 * Each level holds its descriptor open while the levels below are worked on. The first error ends
 * the walk, and what was listed or removed before it stays so.
 */
#include "platform/dos/Trees.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/EscapedText.h"
#include "platform/dos/detail/FolderNames.h"
#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"
#include "platform/dos/detail/UniqueFd.h"

using namespace dos;

namespace {

// O_NOFOLLOW makes the open fail if the name has become a symbolic link since it was listed.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The entries of the open folder `folder`, handed to `visit(name, isFolder)` until it returns an
// error. The folder's descriptor stays the caller's.
template <typename Visit>
APIRET ForEachEntry(int folder, dev_t device, Visit visit) {
    // closedir closes the descriptor it reads from, so the listing gets a duplicate and `folder`
    // stays usable for openat and unlinkat.
    const int reading = ::dup(folder);
    DIR* listing = reading >= 0 ? ::fdopendir(reading) : nullptr;
    if (listing == nullptr) {
        if (reading >= 0)
            ::close(reading);
        return ERROR_ACCESS_DENIED;
    }
    APIRET result = NO_ERROR;
    while (result == NO_ERROR) {
        // readdir returns null both at the end and on failure; errno, cleared first, tells them
        // apart.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            result = errno == 0 ? NO_ERROR : ERROR_ACCESS_DENIED;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // A folder needs its device checked and an unknown type has to be looked up; other entries
        // cost no stat.
        if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                result = ERROR_ACCESS_DENIED;
                break;
            }
            isFolder = S_ISDIR(info.st_mode);
            if (isFolder && info.st_dev != device) {
                result = ERROR_ACCESS_DENIED;  // a mount point: not this tree's to take
                break;
            }
        }
        result = visit(name, isFolder);
    }
    ::closedir(listing);
    // The listing's offset is shared with `folder`: a second pass must start at the beginning.
    ::lseek(folder, 0, SEEK_SET);
    return result;
}

// `prefix` is one string shared by the whole recursion. With "C:\a" (length 4) the entry "b" makes
// it "C:\a\b", which is recorded before the descent so that folders precede their contents;
// afterwards it is cut back to 4 for the next entry.
APIRET ListBelow(int folder, dev_t device, std::string& prefix, std::vector<std::string>& paths) {
    std::string spelling;
    return ForEachEntry(folder, device, [&](const char* name, bool isFolder) -> APIRET {
        const std::size_t length = prefix.size();
        prefix.append(1, '\\').append(PathSpelling(name, spelling));
        paths.push_back(prefix);
        APIRET result = NO_ERROR;
        if (isFolder) {
            const UniqueFd below(::openat(folder, name, kOpenFolder));
            result = below ? ListBelow(below.get(), device, prefix, paths) : ERROR_ACCESS_DENIED;
        }
        prefix.resize(length);
        return result;
    });
}

// Opens the folder `os2Path` names; its device in `device`.
APIRET OpenTreeRoot(std::string_view os2Path, HostLocation& location, UniqueFd& folder,
                    dev_t& device) {
    if (const APIRET error = OpenFolder(os2Path, location, folder); error != NO_ERROR)
        return error;
    struct stat info;
    if (::fstat(folder.get(), &info) != 0)
        return ErrorFromErrno(errno, location.hostPath);
    device = info.st_dev;
    return NO_ERROR;
}

// Makes the folder `name` in `parent` writable and searchable for its owner, so that its entries
// can go.
void OpenUp(int parent, const char* name) {
    struct stat info;
    // Mode 0555 becomes 0755, while a folder that already has both bits is left alone. A failed
    // change is not reported here; a removal that needed it fails with its own error.
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        (info.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR)) {
        ::fchmodat(parent, name, (info.st_mode & 07777) | S_IWUSR | S_IXUSR, 0);
    }
}

APIRET DeleteBelow(int folder, dev_t device) {
    // Removing while reading would make readdir skip or repeat names on some file systems, so
    // each folder is read whole first, then emptied.
    std::vector<std::pair<std::string, bool>> entries;
    if (const APIRET error = ForEachEntry(folder, device,
                                          [&entries](const char* name, bool isFolder) {
                                              entries.emplace_back(name, isFolder);
                                              return APIRET{NO_ERROR};
                                          });
        error != NO_ERROR) {
        return error;
    }
    for (const auto& [name, isFolder] : entries) {
        if (isFolder) {
            // Must come before the descent: looking up and unlinking names inside a folder needs
            // search and write permission on it.
            OpenUp(folder, name.c_str());
            const UniqueFd below(::openat(folder, name.c_str(), kOpenFolder));
            if (!below)
                return ErrorFromErrno(errno, name);
            if (const APIRET error = DeleteBelow(below.get(), device); error != NO_ERROR)
                return error;
        }
        if (::unlinkat(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0) != 0)
            return ErrorFromErrno(errno, name);
    }
    return NO_ERROR;
}

}  // namespace

APIRET DosListTree(std::string_view folder, std::vector<std::string>& paths) {
    HostLocation location;
    UniqueFd root;
    dev_t device = 0;
    if (const APIRET error = OpenTreeRoot(folder, location, root, device); error != NO_ERROR)
        return error;
    // Results begin with the path as the caller spelled it. Paths found before an error remain in
    // `paths`.
    std::string prefix(folder);
    return ListBelow(root.get(), device, prefix, paths);
}

APIRET DosDeleteTree(std::string_view folder) {
    HostLocation location;
    UniqueFd root;
    dev_t device = 0;
    if (const APIRET error = OpenTreeRoot(folder, location, root, device); error != NO_ERROR)
        return error;
    // Checked before the first permission change or removal, so a refused folder is left
    // untouched.
    if (location.isBase || location.driveRoot)
        return ERROR_ACCESS_DENIED;
    {
        // Unlinking through `root` still depends on the folder's current mode although it is
        // already open, so the top folder is opened up too, by name from its parent. A parent that
        // cannot be opened is no error yet; the removal decides.
        const std::string parent(HostParent(location.hostPath));
        const UniqueFd above(::open(parent.c_str(), kOpenFolder));
        if (above)
            OpenUp(above.get(), std::string(HostBaseName(location.hostPath)).c_str());
    }
    if (const APIRET error = DeleteBelow(root.get(), device); error != NO_ERROR)
        return error;
    // Comes last, since rmdir takes only an empty folder.
    if (RemoveFromFolder(location.hostPath,
                         [&location] { return ::rmdir(location.hostPath.c_str()); }) != 0) {
        return ErrorFromErrno(errno, location.hostPath);
    }
    return NO_ERROR;
}
