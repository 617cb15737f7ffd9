// The in-memory form of a profile: applications holding keys holding values, kept in the order
// they were first written (or in the order a file lists them), and the edits that change it.
// Every application holds at least one key: deleting its last key deletes the application.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prf {

using Bytes = std::vector<std::byte>;

// The longest name (without its zero) and value the file format can store: lengths are 16 bits
// and a name's length counts its zero.
constexpr std::size_t kMaxNameLength = 65534;
constexpr std::size_t kMaxValueLength = 65535;

struct ProfileKey {
    std::string name;
    Bytes value;
    bool operator==(const ProfileKey&) const = default;
};

struct ProfileApplication {
    std::string name;
    std::vector<ProfileKey> keys;
    bool operator==(const ProfileApplication&) const = default;
};

struct ProfileContents {
    std::vector<ProfileApplication> applications;
    bool operator==(const ProfileContents&) const = default;
};

// One change: with a value, the value is stored under application and key; with a key but no
// value, the key is deleted; with neither, the whole application is deleted.
struct ProfileEdit {
    std::string application;
    std::optional<std::string> key;
    std::optional<Bytes> value;
};

// Whether the edit may be made: names not empty, without zero bytes and at most kMaxNameLength
// long, the value at most kMaxValueLength. Files of other programs may hold empty names; they are
// read and kept, but none is made or changed here: in a name list an empty name is a zero byte
// alone, which the walkers of the lists skip.
bool IsStorable(const ProfileEdit& edit);

void ApplyEdit(ProfileContents& contents, const ProfileEdit& edit);

// The three query forms: the application name list (application null), an application's key name
// list (key null) or a value. A name list is each name with its zero, then one more zero; it is
// empty when there are no names. Nothing for a missing application or key.
std::optional<Bytes> QueryContents(const ProfileContents& contents, const char* application,
                                   const char* key);

}  // namespace prf
