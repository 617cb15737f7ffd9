// One action of the cycle (save, find, delete, restore) at a time per program directory, whether
// it runs in the window or in quorin-cli: two deletes at once would split a backup over two runs,
// and a save during a delete would record a machine half taken back.
#pragma once

#include <memory>
#include <string_view>

#include "platform/dos/FolderLock.h"
#include "platform/pm/Types.h"

// The lock of the program directory for one action, held until the last copy of the pointer
// goes (a worker keeps one until it ends). When another action holds it, the box saying so has
// been shown and nothing is returned. A program directory that cannot be opened is not locked;
// the action then meets and reports its own error.
std::shared_ptr<FolderLock> LockForAction(HWND owner, std::string_view programDirectory);
