#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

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

}  // namespace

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
