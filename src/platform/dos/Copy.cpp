#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/dos/FileOps.h"
#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/HostIo.h"
#include "platform/dos/detail/Resolve.h"

using namespace dos;

namespace {

// Opens the copy's source. A symbolic link is followed only when its target stays inside the
// folder the path was resolved in (the drive), so a link cannot copy out a host file.
APIRET OpenSource(const HostLocation& source, UniqueFd& file) {
    struct stat info;
    if (lstat(source.hostPath.c_str(), &info) != 0)
        return ErrorFromErrno(errno, source.hostPath);
    if (!S_ISLNK(info.st_mode))
        return OpenRegularFile(source.hostPath, O_RDONLY, file);
    const auto target = RealHostPath(source.hostPath);
    if (!target)
        return ErrorFromErrno(errno, source.hostPath);
    const auto base = RealHostPath(source.base);
    const bool inside = base && (*base == "/" || target->rfind(*base + "/", 0) == 0);
    if (!inside)
        return ERROR_ACCESS_DENIED;
    return OpenRegularFile(*target, O_RDONLY, file);
}

APIRET CopyBytes(int from, int to) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
        std::size_t got = 0;
        if (const APIRET error = ReadFully(from, chunk.data(), chunk.size(), got);
            error != NO_ERROR) {
            return error;
        }
        if (got == 0)
            return NO_ERROR;
        std::size_t put = 0;
        if (const APIRET error = WriteFully(to, chunk.data(), got, put); error != NO_ERROR) {
            return error;
        }
    }
}

// The extended attributes of `from` on `to`. A target file system that keeps none, or names the
// caller may not set (another user's trusted or security names), lose them; anything else fails.
APIRET CopyExtendedAttributes(int from, int to, const std::string& targetPath) {
    const ssize_t listed = ::flistxattr(from, nullptr, 0);
    if (listed <= 0)
        return NO_ERROR;  // none, or a file system that keeps none
    std::vector<char> names(static_cast<std::size_t>(listed));
    const ssize_t size = ::flistxattr(from, names.data(), names.size());
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(&names[at])) + 1) {
        const char* name = &names[at];
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            continue;  // gone meanwhile
        std::vector<char> value(static_cast<std::size_t>(length));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got >= 0 && ::fsetxattr(to, name, value.data(), got, 0) != 0 && errno != ENOTSUP &&
            errno != EPERM) {
            return ErrorFromErrno(errno, targetPath);
        }
    }
    return NO_ERROR;
}

// What a file is besides its bytes: extended attributes, owner, mode (after the owner, whose
// change clears set-id bits), last write; then the whole is flushed.
APIRET CopyFileTraits(const struct stat& info, int from, int to, const std::string& targetPath) {
    if (const APIRET error = CopyExtendedAttributes(from, to, targetPath); error != NO_ERROR)
        return error;
    const bool owner = ::geteuid() != 0 || ::fchown(to, info.st_uid, info.st_gid) == 0;
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (!owner || ::fchmod(to, info.st_mode & 07777) != 0 || ::futimens(to, times) != 0 ||
        ::fsync(to) != 0) {
        return ErrorFromErrno(errno, targetPath);
    }
    return NO_ERROR;
}

APIRET CopyLink(const struct stat& info, const std::string& from, const std::string& to) {
    std::vector<char> target(static_cast<std::size_t>(info.st_size) + 1);
    const ssize_t length = ::readlink(from.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size())
        return length < 0 ? ErrorFromErrno(errno, from) : ERROR_ACCESS_DENIED;  // changed meanwhile
    target[static_cast<std::size_t>(length)] = '\0';
    if (::symlink(target.data(), to.c_str()) != 0)
        return ErrorFromErrno(errno, to);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if ((::geteuid() == 0 && ::lchown(to.c_str(), info.st_uid, info.st_gid) != 0) ||
        ::utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        const APIRET error = ErrorFromErrno(errno, to);
        ::unlink(to.c_str());
        return error;
    }
    return NO_ERROR;
}

APIRET CopyRegularFile(const struct stat& info, const std::string& from, const std::string& to) {
    UniqueFd input;
    if (const APIRET error = OpenRegularFile(from, O_RDONLY, input); error != NO_ERROR)
        return error;
    UniqueFd output(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!output)
        return ErrorFromErrno(errno, to);
    APIRET error = CopyBytes(input.get(), output.get());
    if (error == NO_ERROR)
        error = CopyFileTraits(info, input.get(), output.get(), to);
    if (error != NO_ERROR)
        ::unlink(to.c_str());
    return error;
}

}  // namespace

APIRET DosCopyEntry(std::string_view source, std::string_view target) {
    HostLocation from, to;
    if (const APIRET error = ResolveLocation(source, from); error != NO_ERROR)
        return error;
    if (const APIRET error = ResolveLocation(target, to); error != NO_ERROR)
        return error;
    if (from.isBase || to.isBase)
        return ERROR_ACCESS_DENIED;
    struct stat info;
    if (lstat(from.hostPath.c_str(), &info) != 0)
        return ErrorFromErrno(errno, from.hostPath);
    APIRET error = ERROR_ACCESS_DENIED;
    if (S_ISLNK(info.st_mode)) {
        error = CopyLink(info, from.hostPath, to.hostPath);
    } else if (S_ISREG(info.st_mode)) {
        error = CopyRegularFile(info, from.hostPath, to.hostPath);
    }
    if (error == NO_ERROR)
        FlushFolderOf(to.hostPath);
    return error;
}

APIRET DosCopyEntryTraits(std::string_view source, std::string_view target) {
    HostLocation from, to;
    if (const APIRET error = ResolveLocation(source, from); error != NO_ERROR)
        return error;
    if (const APIRET error = ResolveLocation(target, to); error != NO_ERROR)
        return error;
    const UniqueFd input(
        ::open(from.hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    const UniqueFd output(
        ::open(to.hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!input || !output)
        return errno == ELOOP ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno, to.hostPath);
    struct stat info;
    if (::fstat(input.get(), &info) != 0)
        return ErrorFromErrno(errno, from.hostPath);
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        return ERROR_ACCESS_DENIED;
    return CopyFileTraits(info, input.get(), output.get(), to.hostPath);
}

APIRET DosCopy(std::string_view source, std::string_view target, ULONG options) {
    if ((options & ~(DCPY_EXISTING | DCPY_APPEND)) != 0)
        return ERROR_INVALID_PARAMETER;
    HostLocation from, to;
    if (const APIRET error = ResolveLocation(source, from); error != NO_ERROR)
        return error;
    if (const APIRET error = ResolveLocation(target, to); error != NO_ERROR)
        return error;
    UniqueFd input;
    if (const APIRET error = OpenSource(from, input); error != NO_ERROR)
        return error;
    if (to.isBase)
        return ERROR_ACCESS_DENIED;

    const bool append = (options & DCPY_APPEND) != 0;
    bool exists = false;
    if (const APIRET error = InspectReplacementTarget(to.hostPath, exists); error != NO_ERROR)
        return error;
    if (exists && (options & (DCPY_EXISTING | DCPY_APPEND)) == 0)
        return ERROR_ACCESS_DENIED;
    UniqueFd previous;  // the target's old content, kept in front when appending
    if (exists && append) {
        if (const APIRET error = OpenRegularFile(to.hostPath, O_RDONLY, previous);
            error != NO_ERROR) {
            return error;
        }
    }

    // The copy is written beside the target and renamed over it only when complete.
    ReplacementFile output;
    if (const APIRET error = output.Create(to.hostPath); error != NO_ERROR)
        return error;
    if (previous) {
        if (const APIRET error = CopyBytes(previous.get(), output.fd()); error != NO_ERROR) {
            return error;
        }
    }
    if (const APIRET error = CopyBytes(input.get(), output.fd()); error != NO_ERROR)
        return error;
    return output.Commit();
}
