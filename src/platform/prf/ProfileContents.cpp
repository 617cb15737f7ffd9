/*
 * Changes and answers queries on a profile kept as vectors of applications and keys, found by
 * linear search so that the stored order stays. ApplyEdit returns nothing and checks no limits, so
 * a caller asks IsStorable first. QueryContents only reads and returns its answer as a new byte
 * vector.
 */
#include "platform/prf/ProfileContents.h"

#include <algorithm>

namespace prf {
namespace {

// Names are matched exactly, byte for byte: "App" and "APP" are two applications.
template <typename Items>
auto FindNamed(Items& items, std::string_view name) {
    return std::find_if(items.begin(), items.end(),
                        [name](const auto& item) { return item.name == name; });
}

template <typename Named>
Bytes NameList(const std::vector<Named>& items) {
    // Names "A" and "BC" give the six bytes A, 0, B, C, 0, 0.
    Bytes list;
    for (const Named& item : items) {
        const auto* first = reinterpret_cast<const std::byte*>(item.name.data());
        list.insert(list.end(), first, first + item.name.size());
        list.push_back(std::byte{0});
    }
    if (!list.empty()) {
        list.push_back(std::byte{0});
    }
    return list;
}

bool IsStorableName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength && name.find('\0') == name.npos;
}

}  // namespace

bool IsStorable(const ProfileEdit& edit) {
    return IsStorableName(edit.application) && (!edit.key || IsStorableName(*edit.key)) &&
           (!edit.value || edit.value->size() <= kMaxValueLength);
}

void ApplyEdit(ProfileContents& contents, const ProfileEdit& edit) {
    auto& applications = contents.applications;
    auto application = FindNamed(applications, edit.application);
    // The key is tested before the value, so an edit without a key deletes the application even
    // when it carries a value.
    if (!edit.key) {
        if (application != applications.end()) {
            applications.erase(application);
        }
        return;
    }
    if (!edit.value) {
        if (application == applications.end()) {
            return;
        }
        auto& keys = application->keys;
        if (auto key = FindNamed(keys, *edit.key); key != keys.end()) {
            keys.erase(key);
        }
        // Erasing the emptied application also ends the life of keys, which refers into it, so
        // nothing may use keys after this.
        if (keys.empty()) {
            applications.erase(application);
        }
        return;
    }
    if (application == applications.end()) {
        // Inserting may move the whole vector and invalidate the old iterator, so the one that
        // insert returns takes its place.
        application = applications.insert(applications.end(), {edit.application, {}});
    }
    auto& keys = application->keys;
    if (auto key = FindNamed(keys, *edit.key); key != keys.end()) {
        // Replacing the value in place keeps the key's position in the list.
        key->value = *edit.value;
    } else {
        keys.push_back({*edit.key, *edit.value});
    }
}

std::optional<Bytes> QueryContents(const ProfileContents& contents, const char* application,
                                   const char* key) {
    const auto& applications = contents.applications;
    if (application == nullptr) {
        return NameList(applications);
    }
    const auto found = FindNamed(applications, application);
    if (found == applications.end()) {
        return std::nullopt;
    }
    if (key == nullptr) {
        return NameList(found->keys);
    }
    const auto foundKey = FindNamed(found->keys, key);
    if (foundKey == found->keys.end()) {
        return std::nullopt;
    }
    // A key with an empty value gives an empty vector, which a caller can tell from the nullopt of
    // a missing key.
    return foundKey->value;
}

}  // namespace prf
