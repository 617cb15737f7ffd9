#include "platform/dos/Files.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/HostIo.h"
#include "platform/dos/detail/MachineState.h"
#include "platform/dos/detail/Resolve.h"

using namespace dos;

namespace {

struct OpenFile {
    UniqueFd fd;                                   // empty for a volume handle and a replacement
    std::unique_ptr<ReplacementFile> replacement;  // a file that replaces its target on commit

    int descriptor() const { return replacement ? replacement->fd() : fd.get(); }
};

// The process's handles. A call takes a shared reference to its file, so a DosClose on another
// thread never closes a descriptor under a running transfer.
class HandleTable {
  public:
    HFILE Add(OpenFile file) {
        std::lock_guard lock(mutex_);
        while (next_ == 0 || files_.count(next_) != 0)
            ++next_;
        files_.emplace(next_, std::make_shared<OpenFile>(std::move(file)));
        return next_++;
    }
    std::shared_ptr<OpenFile> Find(HFILE handle) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(handle);
        return it == files_.end() ? nullptr : it->second;
    }
    std::shared_ptr<OpenFile> Remove(HFILE handle) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(handle);
        if (it == files_.end())
            return nullptr;
        auto file = std::move(it->second);
        files_.erase(it);
        return file;
    }

  private:
    std::mutex mutex_;
    std::unordered_map<HFILE, std::shared_ptr<OpenFile>> files_;
    HFILE next_ = 1;
};

HandleTable& Handles() {
    static HandleTable table;
    return table;
}

constexpr ULONG kAccessMask = 0x0007;

// "X:" opened as a volume: the drive has its medium when its host folder is there.
APIRET OpenVolume(std::string_view device, HFILE* handle, ULONG* action) {
    if (device.size() != 2 || device[1] != ':')
        return ERROR_INVALID_PARAMETER;
    const auto machine = CurrentBootedMachine();
    const DriveMapping* drive = FindDrive(machine->config, device[0]);
    if (drive == nullptr)
        return ERROR_INVALID_DRIVE;
    struct stat info;
    if (stat(drive->hostDirectory.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? ERROR_NOT_READY : ERROR_DRIVE_LOCKED;
    }
    if (!S_ISDIR(info.st_mode))
        return ERROR_NOT_READY;
    *handle = Handles().Add(OpenFile{UniqueFd(), nullptr});
    if (action != nullptr)
        *action = FILE_EXISTED;
    return NO_ERROR;
}

APIRET SetSize(int fd, ULONG size) {
    return ftruncate(fd, static_cast<off_t>(size)) == 0
               ? NO_ERROR
               : ErrorFromErrno(errno, {}, ERROR_WRITE_FAULT);
}

APIRET OpenExisting(const std::string& hostPath, int hostAccess, ULONG existsAction, ULONG size,
                    UniqueFd& file, ULONG& done) {
    UniqueFd opened;
    if (const APIRET error = OpenRegularFile(hostPath, hostAccess, opened); error != NO_ERROR) {
        return error;
    }
    if (existsAction == OPEN_ACTION_FAIL_IF_EXISTS)
        return ERROR_OPEN_FAILED;
    struct stat info;
    if (fstat(opened.get(), &info) != 0)
        return ErrorFromErrno(errno, hostPath);
    const bool writes = hostAccess != O_RDONLY || existsAction == OPEN_ACTION_REPLACE_IF_EXISTS;
    // A read-only file is never changed, also by a user whom the host would let write.
    if (writes && (info.st_mode & S_IWUSR) == 0)
        return ERROR_ACCESS_DENIED;
    done = FILE_EXISTED;
    if (existsAction == OPEN_ACTION_REPLACE_IF_EXISTS) {
        if (const APIRET error = SetSize(opened.get(), 0); error != NO_ERROR)
            return error;
        if (const APIRET error = SetSize(opened.get(), size); error != NO_ERROR)
            return error;
        done = FILE_TRUNCATED;
    }
    file = std::move(opened);
    return NO_ERROR;
}

APIRET CreateNew(const std::string& hostPath, int hostAccess, ULONG size, ULONG attribute,
                 UniqueFd& file) {
    const mode_t mode = (attribute & FILE_READONLY) != 0 ? 0444 : 0666;
    UniqueFd created(
        ::open(hostPath.c_str(), hostAccess | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!created)
        return ErrorFromErrno(errno, hostPath);
    if (size > 0) {
        if (const APIRET error = SetSize(created.get(), size); error != NO_ERROR)
            return error;
    }
    file = std::move(created);
    return NO_ERROR;
}

}  // namespace

APIRET DosOpen(std::string_view fileName, HFILE* handle, ULONG* action, ULONG size, ULONG attribute,
               ULONG openFlag, ULONG openMode, void* /*extendedAttributes*/) {
    const ULONG existsAction = openFlag & 0x0F;
    const ULONG newAction = openFlag & 0xF0;
    if (handle == nullptr || (openFlag & ~0xFFu) != 0 || openFlag == 0 ||
        existsAction > OPEN_ACTION_REPLACE_IF_EXISTS || newAction > OPEN_ACTION_CREATE_IF_NEW) {
        return ERROR_INVALID_PARAMETER;
    }
    const ULONG access = openMode & kAccessMask;
    if (access > OPEN_ACCESS_READWRITE)
        return ERROR_INVALID_PARAMETER;
    if ((openMode & OPEN_FLAGS_DASD) != 0)
        return OpenVolume(fileName, handle, action);

    HostLocation location;
    if (const APIRET error = ResolveLocation(fileName, location); error != NO_ERROR)
        return error;
    const int hostAccess = access == OPEN_ACCESS_READONLY    ? O_RDONLY
                           : access == OPEN_ACCESS_WRITEONLY ? O_WRONLY
                                                             : O_RDWR;
    UniqueFd file;
    ULONG done = FILE_EXISTED;
    // Two rounds: a file that appears between the look and the creation is then opened as existing.
    APIRET error = ERROR_ACCESS_DENIED;
    for (int round = 0; round < 2; ++round) {
        error = OpenExisting(location.hostPath, hostAccess, existsAction, size, file, done);
        if (error != ERROR_FILE_NOT_FOUND || newAction != OPEN_ACTION_CREATE_IF_NEW)
            break;
        error = CreateNew(location.hostPath, hostAccess, size, attribute, file);
        done = FILE_CREATED;
        if (error != ERROR_ACCESS_DENIED || round == 1)
            break;
    }
    if (error != NO_ERROR)
        return error;
    *handle = Handles().Add(OpenFile{std::move(file), nullptr});
    if (action != nullptr)
        *action = done;
    return NO_ERROR;
}

namespace {

// The calls on an open handle: `act` gets the host file's descriptor, and the file stays open
// until it returns, even if another thread closes the handle meanwhile. A volume handle has no
// file to act on.
template <typename Act>
APIRET OnOpenFile(HFILE handle, Act act) {
    const auto file = Handles().Find(handle);
    if (!file)
        return ERROR_INVALID_HANDLE;
    if (file->descriptor() < 0)
        return ERROR_ACCESS_DENIED;
    return act(file->descriptor());
}

// DosRead and DosWrite: the same checks around one whole transfer of the host file.
template <typename Buffer, typename Transfer>
APIRET TransferWhole(HFILE handle, Buffer buffer, ULONG length, ULONG* actual, Transfer transfer) {
    if (actual == nullptr || (buffer == nullptr && length > 0))
        return ERROR_INVALID_PARAMETER;
    *actual = 0;
    return OnOpenFile(handle, [&](int fd) {
        std::size_t done = 0;
        const APIRET error = transfer(fd, buffer, length, done);
        *actual = static_cast<ULONG>(done);
        return error;
    });
}

}  // namespace

APIRET DosRead(HFILE handle, void* buffer, ULONG length, ULONG* actual) {
    return TransferWhole(handle, buffer, length, actual, ReadFully);
}

APIRET DosWrite(HFILE handle, const void* buffer, ULONG length, ULONG* actual) {
    return TransferWhole(handle, buffer, length, actual, WriteFully);
}

APIRET DosSetFilePtr(HFILE handle, LONG distance, ULONG method, ULONG* newPosition) {
    return OnOpenFile(handle, [&](int fd) -> APIRET {
        off_t origin = 0;
        if (method == FILE_CURRENT) {
            origin = lseek(fd, 0, SEEK_CUR);
        } else if (method == FILE_END) {
            struct stat info;
            origin = fstat(fd, &info) == 0 ? info.st_size : -1;
        } else if (method != FILE_BEGIN) {
            return ERROR_INVALID_PARAMETER;
        }
        if (origin < 0)
            return ErrorFromErrno(errno);
        const std::int64_t target = static_cast<std::int64_t>(origin) + distance;
        if (target < 0)
            return ERROR_NEGATIVE_SEEK;
        // The position has to fit the 32-bit answer; a larger one is refused rather than cut.
        if (target > static_cast<std::int64_t>(UINT32_MAX))
            return ERROR_INVALID_PARAMETER;
        if (lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0)
            return ErrorFromErrno(errno);
        if (newPosition != nullptr)
            *newPosition = static_cast<ULONG>(target);
        return NO_ERROR;
    });
}

APIRET DosSetFileSizeL(HFILE handle, LONGLONG size) {
    if (size < 0)
        return ERROR_INVALID_PARAMETER;
    return OnOpenFile(handle, [size](int fd) -> APIRET {
        if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
            // A handle without write access: the kernel answers EINVAL or EBADF.
            return errno == EINVAL || errno == EBADF ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno);
        }
        return NO_ERROR;
    });
}

APIRET DosClose(HFILE handle) {
    auto file = Handles().Remove(handle);
    if (!file)
        return ERROR_INVALID_HANDLE;
    // The last holder closes now and hears of a late write error; a transfer still running on
    // another thread closes it when it ends.
    if (file.use_count() == 1) {
        if (const int error = file->fd.Close(); error != 0) {
            return ErrorFromErrno(error, {}, ERROR_WRITE_FAULT);
        }
    }
    return NO_ERROR;
}

APIRET DosOpenReplacement(std::string_view fileName, HFILE* handle) {
    if (handle == nullptr)
        return ERROR_INVALID_PARAMETER;
    HostLocation location;
    if (const APIRET error = ResolveLocation(fileName, location); error != NO_ERROR)
        return error;
    if (location.isBase)
        return ERROR_ACCESS_DENIED;
    bool exists = false;
    if (const APIRET error = InspectReplacementTarget(location.hostPath, exists);
        error != NO_ERROR) {
        return error;
    }
    auto replacement = std::make_unique<ReplacementFile>();
    if (const APIRET error = replacement->Create(location.hostPath); error != NO_ERROR)
        return error;
    *handle = Handles().Add(OpenFile{UniqueFd(), std::move(replacement)});
    return NO_ERROR;
}

APIRET DosCommitReplacement(HFILE handle) {
    const auto file = Handles().Find(handle);
    if (!file)
        return ERROR_INVALID_HANDLE;
    if (!file->replacement || file->replacement->fd() < 0)
        return ERROR_ACCESS_DENIED;
    return file->replacement->Commit();
}
