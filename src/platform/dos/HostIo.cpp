#include "platform/dos/detail/HostIo.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/detail/DirectoryReader.h"
#include "platform/dos/detail/HostErrors.h"
#include "platform/dos/detail/Resolve.h"

using namespace dos;

APIRET dos::OpenRegularFile(const std::string& hostPath, int flags, UniqueFd& file,
                            bool followLink) {
    // O_NONBLOCK only matters for FIFOs and devices, which are refused below anyway.
    const int noFollow = followLink ? 0 : O_NOFOLLOW;
    UniqueFd opened(::open(hostPath.c_str(), flags | noFollow | O_NONBLOCK | O_CLOEXEC));
    if (!opened)
        return ErrorFromErrno(errno, hostPath);
    struct stat info;
    if (fstat(opened.get(), &info) != 0)
        return ErrorFromErrno(errno, hostPath);
    if (!S_ISREG(info.st_mode))
        return ERROR_ACCESS_DENIED;
    file = std::move(opened);
    return NO_ERROR;
}

std::optional<std::string> dos::RealHostPath(const std::string& hostPath) {
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(hostPath.c_str(), nullptr),
                                                           &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

APIRET dos::ReadFully(int fd, void* buffer, std::size_t length, std::size_t& done) {
    done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < length) {
        const ssize_t got = ::read(fd, bytes + done, length - done);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return ErrorFromErrno(errno, {}, ERROR_READ_FAULT);
        }
        done += static_cast<std::size_t>(got);
    }
    return NO_ERROR;
}

APIRET dos::WriteFully(int fd, const void* buffer, std::size_t length, std::size_t& done) {
    done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < length) {
        const ssize_t put = ::write(fd, bytes + done, length - done);
        if (put == 0)
            return ERROR_DISK_FULL;
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return ErrorFromErrno(errno, {}, ERROR_WRITE_FAULT);
        }
        done += static_cast<std::size_t>(put);
    }
    return NO_ERROR;
}

APIRET dos::InspectReplacementTarget(const std::string& hostPath, bool& exists) {
    struct stat existing;
    exists = lstat(hostPath.c_str(), &existing) == 0;
    if (!exists)
        return errno == ENOENT ? NO_ERROR : ErrorFromErrno(errno, hostPath);
    if (S_ISDIR(existing.st_mode))
        return ERROR_ACCESS_DENIED;
    if (!S_ISLNK(existing.st_mode) && (existing.st_mode & S_IWUSR) == 0)
        return ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

void dos::FlushFolderOf(std::string_view hostPath) {
    const UniqueFd folder(
        ::open(std::string(HostParent(hostPath)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.get());
}

int dos::LinkUnnamedFile(int fd, const std::string& hostPath) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hostPath.c_str(), AT_SYMLINK_FOLLOW);
}

namespace {

constexpr std::string_view kTemporaryPrefix = ".quorin-";
constexpr std::string_view kTemporarySuffix = ".tmp";

std::string TemporaryName(pid_t writer, unsigned number) {
    return std::string(kTemporaryPrefix) + std::to_string(writer) + "-" + std::to_string(number) +
           std::string(kTemporarySuffix);
}

// The writer's process id in a temporary file's name, or 0 for any other name.
pid_t WriterOf(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix))
        return 0;
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), writer);
    return error == std::errc() && end != name.data() && *end == '-' ? writer : 0;
}

// A killed writer cannot remove its temporary file; the next writer in the folder does. A process
// that exists (also one of another user, or one that reuses the id) keeps its files.
void RemoveDeadWritersFiles(const std::string& folder) {
    const UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd)
        return;
    DirectoryReader listing(folderFd.get());
    std::string_view name;
    unsigned char type = 0;
    while (listing.Next(name, type)) {
        const pid_t writer = WriterOf(name);
        // The name is zero-terminated behind the view.
        if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH) {
            unlinkat(folderFd.get(), name.data(), 0);
        }
    }
}

}  // namespace

dos::ReplacementFile::~ReplacementFile() {
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

// A name for the temporary file in `folder` that no other file has: created empty there, or, for
// a nameless file, given to it (its content then appears under that name whole).
APIRET dos::ReplacementFile::NameTemporary(const std::string& folder, int nameless) {
    static std::atomic<unsigned> counter{0};
    // A fixed-length name: a long target name cannot push it over the host's name limit.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = HostJoin(folder, TemporaryName(::getpid(), counter++));
        int result;
        if (nameless >= 0) {
            result = LinkUnnamedFile(nameless, candidate);
        } else {
            UniqueFd file(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            result = file ? 0 : -1;
            if (file)
                file_ = std::move(file);
        }
        if (result == 0) {
            temporary_ = std::move(candidate);
            return NO_ERROR;
        }
        if (errno != EEXIST)
            return ErrorFromErrno(errno, candidate);
    }
    return ERROR_ACCESS_DENIED;
}

APIRET dos::ReplacementFile::Create(const std::string& targetHostPath) {
    const std::string folder(HostParent(targetHostPath));
    RemoveDeadWritersFiles(folder);
    target_ = targetHostPath;
    // Written without a name, the file is no entry of its folder until it is complete: a walk
    // of the drive meanwhile never meets it, and a killed writer leaves nothing behind. A host
    // file system without nameless files gets a temporary name at once.
    UniqueFd nameless(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (nameless) {
        file_ = std::move(nameless);
        return NO_ERROR;
    }
    return NameTemporary(folder, -1);
}

APIRET dos::ReplacementFile::Commit() {
    if (fsync(file_.get()) != 0)
        return ErrorFromErrno(errno, {}, ERROR_WRITE_FAULT);
    if (temporary_.empty()) {
        if (const APIRET error = NameTemporary(std::string(HostParent(target_)), file_.get());
            error != NO_ERROR) {
            return error;
        }
    }
    if (const int error = file_.Close(); error != 0) {
        return ErrorFromErrno(error, {}, ERROR_WRITE_FAULT);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return ErrorFromErrno(errno, target_);
    temporary_.clear();
    // The rename itself becomes durable with the folder.
    FlushFolderOf(target_);
    return NO_ERROR;
}
