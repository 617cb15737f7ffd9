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
    std::lock_guard lock(stringsLock);
    const auto found = module == 0 ? strings.find(id) : strings.end();
    // An unknown text leaves an empty one, so a caller that joins texts never shows garbage.
    return pm::CopyText(found == strings.end() ? std::string_view() : found->second, bufferSize,
                        buffer);
}
