// The name lists of the profile functions: the applications of a profile, or the keys of one
// application, delivered as zero-terminated names ended by one more zero byte. Profile copy and
// profile comparison both walk them through these helpers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/prf/Profile.h"

// The names in list order: each zero-terminated name; the zero bytes after a name are skipped. A
// run at the end without its zero is no name: it was cut because the list grew while it was read.
std::vector<std::string> WalkNameList(std::string_view list);

enum class NameListStatus { Read, SizeFailed, ReadFailed };

struct NameList {
    NameListStatus status = NameListStatus::Read;
    std::vector<std::string> names;
};

// True when the application (key null) or the key no longer exists in the profile: another
// program deleted it after its size was asked, so it is absent rather than unreadable.
bool VanishedFromProfile(HINI profile, const char* application, const char* key);

// Asks the size of the application list (`application` null) or of the application's key list
// and reads the list whole, in one buffer of that size. An empty list has no names to read, and
// an application deleted between the two steps has no keys.
NameList ReadNameList(HINI profile, const char* application);
