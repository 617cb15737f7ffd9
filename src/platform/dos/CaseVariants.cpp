#include <fcntl.h>

#include "platform/dos/Paths.h"
#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/DirectoryReader.h"
#include "platform/dos/detail/Resolve.h"
#include "platform/dos/detail/UniqueFd.h"

using namespace dos;

namespace {

std::string Lowered(std::string_view name) {
    std::string lowered(name);
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

}  // namespace

bool CaseVariantCheck::IsAmbiguous(std::string_view os2Path) {
    HostLocation location;
    if (ResolveLocation(os2Path, location) != NO_ERROR || location.isBase ||
        (spellingsExact_ && location.exact))
        return false;
    // The resolver keeps the path below its base, so everything after the base is components.
    std::string folder = location.base;
    std::string_view rest = std::string_view(location.hostPath).substr(location.base.size());
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of('/');
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const std::string_view name = rest.substr(0, rest.find('/'));
        rest.remove_prefix(name.size());

        auto [names, unread] = folders_.try_emplace(folder);
        if (unread) {
            const UniqueFd fd(
                ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (fd) {
                DirectoryReader reader(fd.get());
                std::string_view entry;
                unsigned char type = 0;
                while (reader.Next(entry, type))
                    ++names->second[Lowered(entry)];
            }
        }
        const auto count = names->second.find(Lowered(name));
        if (count != names->second.end() && count->second > 1)
            return true;
        HostAppend(folder, name);
    }
    return false;
}
