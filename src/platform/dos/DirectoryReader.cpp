#include "platform/dos/detail/DirectoryReader.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/types.h>

using namespace dos;

bool dos::DirectoryReader::Next(std::string_view& name, unsigned char& type) {
    for (;;) {
        if (position_ >= filled_) {
            const ssize_t got = getdents64(fd_, block_.get(), kBlockSize);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failed_ = got < 0;
                return false;
            }
            position_ = 0;
            filled_ = static_cast<std::size_t>(got);
        }
        // The kernel aligns each record, so it can be read in place.
        const auto* entry = reinterpret_cast<const dirent64*>(block_.get() + position_);
        position_ += entry->d_reclen;
        name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        type = entry->d_type;
        return true;
    }
}
