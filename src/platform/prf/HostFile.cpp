#include "platform/prf/HostFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <utility>

namespace prf {
namespace {

// Closes a descriptor on every path.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close (a late write error) is seen.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

  private:
    int fd_;
};

FileIdentity IdentityOf(const struct stat& status) {
    return {
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

FileState StateOf(int statResult, const struct stat& status) {
    if (statResult != 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    }
    return S_ISREG(status.st_mode) ? FileState::Present : FileState::Unreadable;
}

bool WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool ReadAll(int fd, std::span<std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t got = read(fd, bytes.data(), bytes.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(got));
    }
    return true;
}

std::string HiddenSibling(const std::string& path, const std::string& suffix) {
    const std::filesystem::path file(path);
    return (file.parent_path() / ("." + file.filename().string() + suffix)).string();
}

// Creates a temporary file beside `path` that no other writer uses: its name holds the process
// id and a counter, and O_EXCL skips names left behind by a process that was killed.
Descriptor CreateTemporary(const std::string& path, mode_t mode, std::string& temporaryPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = HiddenSibling(
            path, "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".tmp");
        Descriptor fd(open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (fd.Valid() || errno != EEXIST) {
            return fd;
        }
    }
    return Descriptor(-1);
}

// The rename is what makes the new content count; flushing the folder makes it survive a power
// loss. A folder that cannot be flushed does not undo the rename, so its error is not reported.
void FlushFolder(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        fsync(fd.Get());
    }
}

}  // namespace

FileStat StatHostFile(const std::string& path) {
    struct stat status {};
    const int result = lstat(path.c_str(), &status);
    const FileState state = StateOf(result, status);
    return {state, state == FileState::Present ? IdentityOf(status) : FileIdentity{}};
}

FileRead ReadHostFile(const std::string& path) {
    Descriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    const int result = fd.Valid() ? fstat(fd.Get(), &status) : -1;
    FileRead file{StateOf(result, status), {}, std::nullopt};
    if (file.state != FileState::Present) {
        return file;
    }
    file.identity = IdentityOf(status);
    if (file.identity.size > std::numeric_limits<std::uint32_t>::max()) {
        return file;
    }
    Bytes bytes(file.identity.size);
    if (!ReadAll(fd.Get(), bytes)) {
        file.state = FileState::Unreadable;
        return file;
    }
    file.bytes = std::move(bytes);
    return file;
}

std::optional<FileIdentity> WriteHostFileAtomically(const std::string& path,
                                                    std::span<const std::byte> bytes) {
    struct stat old {};
    const int oldResult = lstat(path.c_str(), &old);
    const FileState oldState = StateOf(oldResult, old);
    if (oldState == FileState::Unreadable ||
        (oldState == FileState::Present && (old.st_mode & S_IWUSR) == 0)) {
        return std::nullopt;
    }
    std::string temporaryPath;
    Descriptor fd = CreateTemporary(path, 0666, temporaryPath);
    if (!fd.Valid()) {
        return std::nullopt;
    }
    struct stat written {};
    const bool complete =
        (oldState == FileState::Missing || fchmod(fd.Get(), old.st_mode & 07777) == 0) &&
        WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0 && fstat(fd.Get(), &written) == 0 &&
        fd.Close() && rename(temporaryPath.c_str(), path.c_str()) == 0;
    if (!complete) {
        unlink(temporaryPath.c_str());
        return std::nullopt;
    }
    FlushFolder(path);
    return IdentityOf(written);
}

HostFileLock::HostFileLock(const std::string& path) {
    const std::string lockPath = HiddenSibling(path, ".lock");
    fd_ = open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        return;
    }
    while (flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(fd_);
            fd_ = -1;
            return;
        }
    }
}

HostFileLock::~HostFileLock() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

}  // namespace prf
