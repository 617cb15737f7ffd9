#include "platform/dos/detail/FolderNames.h"

#include <cerrno>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/DirectoryReader.h"
#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"
#include "platform/dos/detail/UniqueFd.h"

using namespace dos;

namespace {

struct Listing {
    struct Name {
        std::string name;
        unsigned char type;  // DT_* entry type
    };
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    // Every name under its lower-case form; names that differ only in case share one key.
    std::unordered_map<std::string, std::vector<Name>> byLoweredName;
};

std::string Lowered(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

bool SameFolderState(const Listing& listing, const struct stat& info) {
    return listing.device == info.st_dev && listing.inode == info.st_ino &&
           listing.modified.tv_sec == info.st_mtim.tv_sec &&
           listing.modified.tv_nsec == info.st_mtim.tv_nsec;
}

std::optional<Listing> ReadListing(const std::string& folder, const struct stat& info) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir)
        return std::nullopt;
    Listing listing;
    listing.device = info.st_dev;
    listing.inode = info.st_ino;
    listing.modified = info.st_mtim;
    DirectoryReader reader(dir.get());
    std::string_view name;
    unsigned char type = DT_UNKNOWN;
    while (reader.Next(name, type)) {
        listing.byLoweredName[Lowered(name)].push_back({std::string(name), type});
    }
    if (reader.failed())
        return std::nullopt;
    return listing;
}

bool IsFolderEntry(const std::string& folder, const Listing::Name& entry) {
    if (entry.type != DT_UNKNOWN)
        return entry.type == DT_DIR;
    struct stat info;
    return lstat(HostJoin(folder, entry.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void Answer(const std::string& folder, const Listing& listing, std::string_view name,
            FolderName& found) {
    found = {std::string(name), false, false};
    auto variants = listing.byLoweredName.find(Lowered(name));
    if (variants == listing.byLoweredName.end())
        return;
    const Listing::Name* best = nullptr;
    for (const Listing::Name& variant : variants->second) {
        if (variant.name == name) {
            best = &variant;
            break;
        }
        if (best == nullptr || variant.name < best->name)
            best = &variant;
    }
    found = {best->name, true, IsFolderEntry(folder, *best)};
}

// How far an answer of the cache goes.
enum class Cached {
    None,
    Sure,
    // From a listing of a folder changed a moment before it was read, or kept through this
    // program's own removals: another change within the same timestamp tick would not show in
    // the folder's time. A name it holds is taken once the host confirms it; for any other the
    // folder is read.
    ToConfirm,
};

// The listings of the folders looked into last. A depth-first walk only comes back to the
// folders above it, so a few dozen are plenty. Listings are answered from and changed under the
// cache's lock only.
class ListingCache {
  public:
    // Answers from the listing of `folder` when it is remembered and still current.
    Cached AnswerIfCurrent(const std::string& folder, const struct stat& info,
                           std::string_view name, FolderName& found) {
        std::lock_guard lock(mutex_);
        auto it = listings_.find(folder);
        if (it == listings_.end() || !SameFolderState(it->second.listing, info))
            return Cached::None;
        it->second.lastUse = ++clock_;
        Answer(folder, it->second.listing, name, found);
        return it->second.toConfirm ? Cached::ToConfirm : Cached::Sure;
    }
    void Remember(const std::string& folder, Listing listing, bool toConfirm) {
        std::lock_guard lock(mutex_);
        if (listings_.size() >= kCapacity && listings_.count(folder) == 0) {
            auto oldest = listings_.begin();
            for (auto it = listings_.begin(); it != listings_.end(); ++it) {
                if (it->second.lastUse < oldest->second.lastUse)
                    oldest = it;
            }
            listings_.erase(oldest);
        }
        listings_.insert_or_assign(folder, Slot{std::move(listing), ++clock_, toConfirm});
    }
    // `name` left the folder, which was in the state `before` just until then and is in the
    // state `after` now: a listing current before stays current without it.
    void Removed(const std::string& folder, std::string_view name, const struct stat& before,
                 const struct stat& after) {
        std::lock_guard lock(mutex_);
        auto it = listings_.find(folder);
        if (it == listings_.end())
            return;
        Listing& listing = it->second.listing;
        if (!SameFolderState(listing, before)) {
            listings_.erase(it);
            return;
        }
        if (auto variants = listing.byLoweredName.find(Lowered(name));
            variants != listing.byLoweredName.end()) {
            std::erase_if(variants->second,
                          [name](const Listing::Name& variant) { return variant.name == name; });
            if (variants->second.empty())
                listing.byLoweredName.erase(variants);
        }
        listing.modified = after.st_mtim;
        it->second.toConfirm = true;
    }

  private:
    static constexpr std::size_t kCapacity = 64;
    struct Slot {
        Listing listing;
        unsigned long long lastUse = 0;
        bool toConfirm = false;  // answers Cached::ToConfirm
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Slot> listings_;
    unsigned long long clock_ = 0;
};

ListingCache& Cache() {
    static ListingCache cache;
    return cache;
}

// A listing is trusted without confirming only when its folder was last changed well before it
// was read: a change within the same timestamp tick (up to 2 s on FAT-like file systems) could
// otherwise leave the modification time as it was.
bool IsSureLater(const timespec& modified, const timespec& readAt) {
    constexpr time_t kTimestampSlack = 3;
    return modified.tv_sec + kTimestampSlack < readAt.tv_sec;
}

}  // namespace

APIRET dos::LookUpName(const std::string& folder, std::string_view name, FolderName& found) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    struct stat folderInfo;
    if (stat(folder.c_str(), &folderInfo) != 0) {
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
    }
    const Cached cached = Cache().AnswerIfCurrent(folder, folderInfo, name, found);
    if (cached == Cached::Sure)
        return NO_ERROR;
    // Not remembered: the exact name is one lstat away; only a miss reads the folder.
    struct stat info;
    if (lstat(HostJoin(folder, name).c_str(), &info) == 0) {
        found = {std::string(name), true, S_ISDIR(info.st_mode)};
        return NO_ERROR;
    }
    if (errno != ENOENT)
        return ErrorFromErrno(errno);
    if (cached == Cached::ToConfirm && found.exists &&
        lstat(HostJoin(folder, found.name).c_str(), &info) == 0) {
        found.isFolder = S_ISDIR(info.st_mode);
        return NO_ERROR;
    }
    std::optional<Listing> listing = ReadListing(folder, folderInfo);
    if (!listing) {
        found = {std::string(name), false, false};
        return NO_ERROR;
    }
    Answer(folder, *listing, name, found);
    Cache().Remember(folder, std::move(*listing), !IsSureLater(folderInfo.st_mtim, now));
    return NO_ERROR;
}

int dos::RemoveFromFolder(const std::string& hostPath, const std::function<int()>& remove) {
    const std::string folder(HostParent(hostPath));
    struct stat before;
    const bool known = stat(folder.c_str(), &before) == 0;
    const int result = remove();
    struct stat after;
    if (result == 0 && known && stat(folder.c_str(), &after) == 0)
        Cache().Removed(folder, HostBaseName(hostPath), before, after);
    return result;
}
