/*
 * Examines, reads and replaces the host files behind profiles. Stat results go through one
 * classification, StateOf, so that a link, a folder or a denied access is told apart from a name
 * that does not exist. A read takes identity and content from the same descriptor, and a write
 * returns the identity of the file it has put in place. Comparing either with a later StatHostFile
 * shows whether the file has changed since.
 */
#include "platform/prf/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/dos/detail/HostIo.h"

namespace prf {

FileIdentity IdentityOf(const struct stat& status) {
    return {
        static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
        static_cast<std::uint64_t>(status.st_size),
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

namespace {

FileState StateOf(int statResult, const struct stat& status) {
    // Reads errno, so nothing that may change it can come between the failed call and this one.
    if (statResult != 0) {
        return errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    }
    return S_ISREG(status.st_mode) ? FileState::Present : FileState::Unreadable;
}

}  // namespace

FileStat StatHostFile(const std::string& path) {
    struct stat status {};
    const int result = lstat(path.c_str(), &status);
    const FileState state = StateOf(result, status);
    return {state, state == FileState::Present ? IdentityOf(status) : FileIdentity{}};
}

FileRead ReadHostFile(const std::string& path) {
    const dos::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    // When the open failed, -1 passes its errno on to StateOf: ENOENT becomes Missing, and the
    // ELOOP that O_NOFOLLOW gives for a link becomes Unreadable.
    const int result = fd ? fstat(fd.get(), &status) : -1;
    FileRead file{StateOf(result, status), {}, std::nullopt};
    if (file.state != FileState::Present) {
        return file;
    }
    file.identity = IdentityOf(status);
    // The state stays Present and only `bytes` is empty, which tells a file that is too large from
    // one that cannot be read.
    if (file.identity.size > std::numeric_limits<std::uint32_t>::max()) {
        return file;
    }
    Bytes bytes(file.identity.size);
    std::size_t got = 0;
    if (dos::ReadFully(fd.get(), bytes.data(), bytes.size(), got) != NO_ERROR) {
        file.state = FileState::Unreadable;
        return file;
    }
    // A file cut short meanwhile by a writer that does not replace files keeps what was there.
    bytes.resize(got);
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
    dos::ReplacementFile replacement;
    std::size_t written = 0;
    struct stat status {};
    // The order matters: the old mode is set before the file gets its name, and fstat follows the
    // last write so that size and time are final. The rename in Commit keeps inode and
    // modification time, so this identity still holds afterwards.
    const bool complete =
        replacement.Create(path) == NO_ERROR &&
        (oldState == FileState::Missing || fchmod(replacement.fd(), old.st_mode & 07777) == 0) &&
        dos::WriteFully(replacement.fd(), bytes.data(), bytes.size(), written) == NO_ERROR &&
        fstat(replacement.fd(), &status) == 0 && replacement.Commit() == NO_ERROR;
    if (!complete) {
        return std::nullopt;
    }
    return IdentityOf(status);
}

}  // namespace prf
