#include "platform/dos/detail/FoundEntries.h"

#include <cerrno>
#include <optional>
#include <type_traits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "core/EscapedText.h"
#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/Attributes.h"
#include "platform/dos/detail/DirectoryReader.h"
#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"
#include "platform/dos/detail/UniqueFd.h"

using namespace dos;

namespace {

bool HasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// The attributes a search reports. Only folders are stat'ed (their permission and device decide
// whether a walk descends); other entries are classified from their type alone, so a plain
// file's read-only bit is not looked at and it counts as writable.
ULONG SearchAttributes(unsigned mode, bool mountPoint) {
    if (!S_ISDIR(mode))
        mode |= S_IWUSR;
    return AttributesFromMode(mode, mountPoint);
}

// A pattern without wildcards names one entry: it is found through the resolver, so the search
// reports the very entry that DosDelete or DosOpen would act on.
APIRET FindOne(std::string_view pattern, ULONG mask, FoundEntries& found) {
    HostLocation location;
    if (const APIRET error = ResolveLocation(pattern, location); error != NO_ERROR)
        return error;
    if (location.isBase)
        return NO_ERROR;
    struct stat info;
    if (lstat(location.hostPath.c_str(), &info) != 0) {
        return errno == ENOENT ? NO_ERROR : ErrorFromErrno(errno, location.hostPath);
    }
    bool mountPoint = false;
    if (S_ISDIR(info.st_mode)) {
        struct stat parent;
        const std::string parentPath(HostParent(location.hostPath));
        mountPoint = lstat(parentPath.c_str(), &parent) == 0 && parent.st_dev != info.st_dev;
    }
    std::string spelling;
    const std::string_view name = PathSpelling(HostBaseName(location.hostPath), spelling);
    const ULONG attributes = SearchAttributes(info.st_mode, mountPoint);
    if (MaskAdmits(mask, attributes))
        found.Add(name, attributes);
    return NO_ERROR;
}

// The device of a searched folder, asked for only when the kernel cannot tell a mount point.
class FolderDevice {
  public:
    explicit FolderDevice(int fd) : fd_(fd) {}
    std::optional<dev_t> Get() {
        if (!asked_) {
            asked_ = true;
            struct stat info;
            if (fstat(fd_, &info) == 0)
                device_ = info.st_dev;
        }
        return device_;
    }

  private:
    int fd_;
    bool asked_ = false;
    std::optional<dev_t> device_;
};

// A folder's mount-root attribute answers without a stat of its parent; older kernels leave it
// out, and then the devices are compared.
bool IsMountPoint(const struct statx& info, FolderDevice& parent) {
    if ((info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    const std::optional<dev_t> parentDevice = parent.Get();
    return parentDevice && makedev(info.stx_dev_major, info.stx_dev_minor) != *parentDevice;
}

void AddFound(FolderEntrySink& sink, std::string_view name, ULONG attributes, const EntryStamp&) {
    sink.Add(name, attributes);
}
void AddFound(StampedEntrySink& sink, std::string_view name, ULONG attributes,
              const EntryStamp& stamp) {
    sink.Add(name, attributes, stamp);
}

std::int64_t Nanoseconds(const struct statx_timestamp& time) {
    return time.tv_sec * std::int64_t{1'000'000'000} + time.tv_nsec;
}

// Reads the folder once: the walker lists hundreds of thousands of entries through here. A
// search lists "." and ".." too, as OS/2 does below a drive's root. Only a stamped listing
// stats every entry; otherwise files are classified from their entry type alone.
template <typename Sink>
APIRET FindMany(std::string_view folder, std::string_view pattern, ULONG mask, bool withDots,
                Sink& found) {
    constexpr bool kStamped = std::is_same_v<Sink, StampedEntrySink>;
    HostLocation location;
    UniqueFd folderFd;
    if (const APIRET error = OpenFolder(folder, location, folderFd); error != NO_ERROR)
        return error;
    FolderDevice folderDevice{folderFd.get()};

    const bool matchAll = pattern == "*";
    if (withDots && !location.driveRoot) {
        for (std::string_view dots : {".", ".."}) {
            if ((matchAll || MatchesPattern(pattern, dots)) && MaskAdmits(mask, FILE_DIRECTORY)) {
                AddFound(found, dots, FILE_DIRECTORY, EntryStamp{});
            }
        }
    }
    DirectoryReader reader(folderFd.get());
    std::string_view name;
    std::string spelling;
    unsigned char type = DT_UNKNOWN;
    while (reader.Next(name, type)) {
        // A host name holding a backslash is found by its escaped spelling, which paths use.
        const std::string_view listed = PathSpelling(name, spelling);
        if (!matchAll && !MatchesPattern(pattern, listed))
            continue;
        unsigned mode = DTTOIF(type);
        bool mountPoint = false;
        EntryStamp stamp;
        if (kStamped || type == DT_DIR || type == DT_UNKNOWN) {
            constexpr unsigned kWanted =
                STATX_TYPE | STATX_MODE | (kStamped ? STATX_SIZE | STATX_MTIME | STATX_CTIME : 0u);
            struct statx info;
            if (statx(folderFd.get(), name.data(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted,
                      &info) != 0) {
                continue;
            }
            mode = info.stx_mode;
            mountPoint = S_ISDIR(mode) && IsMountPoint(info, folderDevice);
            if (kStamped) {
                stamp.size = S_ISDIR(mode) ? 0 : info.stx_size;
                stamp.lastWrite = Nanoseconds(info.stx_mtime);
                stamp.lastChange = Nanoseconds(info.stx_ctime);
            }
        }
        const ULONG attributes = SearchAttributes(mode, mountPoint);
        if (MaskAdmits(mask, attributes))
            AddFound(found, listed, attributes, stamp);
    }
    return reader.failed() ? ERROR_READ_FAULT : NO_ERROR;
}

}  // namespace

void dos::FoundEntries::Add(std::string_view name, ULONG attributes) {
    entries_.push_back({names_.size(), name.size(), attributes});
    names_ += name;
}

ULONG dos::FoundEntries::HandOut(FILEFINDBUF3* buffers, ULONG room) {
    ULONG filled = 0;
    while (filled < room && next_ < entries_.size()) {
        const Entry& entry = entries_[next_++];
        FILEFINDBUF3& buffer = buffers[filled++];
        buffer.cbFile = 0;
        buffer.attrFile = entry.attributes;
        buffer.achName.assign(names_, entry.offset, entry.length);
    }
    return filled;
}

bool dos::MaskAdmits(ULONG mask, ULONG attributes) {
    // Hidden, system and directory entries need their bit in the mask; read-only and archived
    // entries are found like ordinary files.
    constexpr ULONG kAdmittedOnlyByMask = FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY;
    if ((attributes & kAdmittedOnlyByMask & ~mask) != 0)
        return false;
    constexpr ULONG kAll =
        FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY | FILE_ARCHIVED;
    const ULONG mustHave = (mask >> 8) & kAll;
    return (attributes & mustHave) == mustHave;
}

namespace {

bool Glob(std::string_view pattern, std::string_view name) {
    // Greedy matching with one backtrack point: the last '*' seen absorbs one more byte on a
    // mismatch. Linear in practice, never exponential.
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

}  // namespace

bool dos::MatchesPattern(std::string_view pattern, std::string_view name) {
    if (Glob(pattern, name))
        return true;
    // As on OS/2, "name.*" also finds "name" without an extension, so "*.*" finds everything.
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           Glob(pattern.substr(0, pattern.size() - 2), name);
}

APIRET dos::FindEntries(std::string_view pattern, ULONG mask, FoundEntries& found) {
    std::size_t split = pattern.size();
    while (split > 0 && !IsPathSeparator(pattern[split - 1]))
        --split;
    if (split == 0 && pattern.size() >= 2 && pattern[1] == ':')
        split = 2;  // "c:*"
    const std::string_view name = pattern.substr(split);
    if (!HasWildcard(name))
        return FindOne(pattern, mask, found);
    return FindMany(pattern.substr(0, split), name, mask, true, found);
}

APIRET dos::FindNamedEntry(std::string_view path, ULONG mask, FoundEntries& found) {
    return FindOne(path, mask, found);
}

APIRET ListFolder(std::string_view folder, ULONG attributeMask, FolderEntrySink& sink) {
    return FindMany(folder, "*", attributeMask, false, sink);
}

APIRET ListFolderStamped(std::string_view folder, ULONG attributeMask, StampedEntrySink& sink) {
    return FindMany(folder, "*", attributeMask, false, sink);
}
