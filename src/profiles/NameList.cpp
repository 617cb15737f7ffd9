/*
 * Reads a profile's zero-separated name lists in two steps, size then data, and splits them into
 * strings. Because another program may change the profile between the steps, ReadNameList rechecks
 * a failed read through VanishedFromProfile before it reports an error.
 */
#include "profiles/NameList.h"

#include <algorithm>

std::vector<std::string> WalkNameList(std::string_view list) {
    std::vector<std::string> names;
    auto position = list.begin();
    while (position != list.end()) {
        const auto start = std::find_if(position, list.end(), [](char c) { return c != '\0'; });
        position = std::find(start, list.end(), '\0');
        // "A\0BC" gives only "A", since "BC" reaches the end without its zero; for "A\0\0" the
        // last search starts at the end and adds nothing.
        if (start != position && position != list.end()) {
            names.emplace_back(start, position);
        }
    }
    return names;
}

bool VanishedFromProfile(HINI profile, const char* application, const char* key) {
    ULONG size = 0;
    return application != nullptr && PrfQueryProfileSize(profile, application, key, &size) &&
           size == 0;
}

NameList ReadNameList(HINI profile, const char* application) {
    ULONG size = 0;
    if (!PrfQueryProfileSize(profile, application, nullptr, &size)) {
        return {NameListStatus::SizeFailed, {}};
    }
    if (size == 0) {
        return {};
    }
    std::string list(size, '\0');
    if (!PrfQueryProfileData(profile, application, nullptr, list.data(), &size)) {
        return VanishedFromProfile(profile, application, nullptr)
                   ? NameList{}
                   : NameList{NameListStatus::ReadFailed, {}};
    }
    // Drops the unused tail when the list shrank meanwhile; the minimum keeps a larger reported
    // size from growing the string.
    list.resize(std::min<std::size_t>(size, list.size()));
    return {NameListStatus::Read, WalkNameList(list)};
}
