// The registered string table.
#include "platform/pm/Strings.h"

#include <mutex>

#include "platform/pm/detail/Text.h"

namespace {

std::mutex stringsLock;
std::map<ULONG, std::string> strings;

}  // namespace

void WinRegisterStringTable(std::map<ULONG, std::string> table) {
    std::lock_guard lock(stringsLock);
    strings = std::move(table);
}

LONG WinLoadString(HAB /*hab*/, HMODULE module, ULONG id, LONG bufferSize, char* buffer) {
    if (module != 0) {
        return 0;
    }
    std::lock_guard lock(stringsLock);
    const auto found = strings.find(id);
    return found == strings.end() ? 0 : pm::CopyText(found->second, bufferSize, buffer);
}
