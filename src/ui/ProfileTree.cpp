/*
 * Reads a profile file into a tree of applications, keys and values, and fills the page's list
 * boxes from it. LoadProfileTree reads the application names, then the keys of each and their
 * values; LoadProfileValue reads a single value without the tree. ShowProfileValue gets its lines
 * from ValueLines, which chooses between text and a hex dump. Each load makes its own
 * ProfileHandle, local to the call.
 */
#include "ui/ProfileTree.h"

#include <algorithm>
#include <cstdio>

#include "platform/pm/Controls.h"
#include "platform/pm/Messages.h"
#include "platform/prf/ProfileHandle.h"
#include "profiles/NameList.h"
#include "profiles/ProfileTransfer.h"

namespace {

constexpr std::string_view kCannotOpenProfileChanges =
    "Fehler beim Öffnen der Datei DIFF.INI ! "
    "Änderungen in Profildateien können nicht "
    "berücksichtigt werden !";

// The value of one key; empty when it is empty or cannot be read.
std::string ReadValue(HINI profile, const std::string& app, const std::string& key) {
    ULONG size = 0;
    if (!PrfQueryProfileSize(profile, app.c_str(), key.c_str(), &size) || size == 0) {
        return {};
    }
    std::string value(size, '\0');
    if (!PrfQueryProfileData(profile, app.c_str(), key.c_str(), value.data(), &size)) {
        return {};
    }
    // The data call writes back the number of bytes it copied. Cutting to it drops unused zero
    // bytes at the end, and the minimum keeps a larger count from lengthening the string.
    value.resize(std::min<std::size_t>(size, value.size()));
    return value;
}

// Spelled out for ASCII so that no locale plays a part: a value that begins with an umlaut is
// shown as a hex dump.
bool IsAsciiAlphanumeric(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

void InsertItem(HWND list, LONG position, const std::string& text) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMINDEX(position), MPFROMP(text.c_str()));
}

}  // namespace

ProfileTree LoadProfileTree(HAB anchorBlock, std::string_view fileName) {
    const ProfileHandle profile(anchorBlock, std::string(fileName));
    const NameList apps = ReadNameList(profile.get(), nullptr);
    if (apps.status != NameListStatus::Read) {
        ShowProfileMessage(kCannotOpenProfileChanges);
        return {};
    }
    ProfileTree tree;
    for (const std::string& appName : apps.names) {
        // The reference stays valid while keys are added, since the tree grows again only in the
        // next round.
        ProfileApp& app = tree.emplace_back(ProfileApp{appName, {}});
        for (const std::string& keyName : ReadNameList(profile.get(), appName.c_str()).names) {
            app.keys.push_back({keyName, ReadValue(profile.get(), appName, keyName)});
        }
    }
    return tree;
}

const ProfileKey* ShowAppKeys(HWND keyList, const ProfileTree& tree, std::string_view appName) {
    WinSendMsg(keyList, LM_DELETEALL, nullptr, nullptr);
    for (const ProfileApp& app : tree) {
        if (app.name != appName) {
            continue;
        }
        for (const ProfileKey& key : app.keys) {
            InsertItem(keyList, LIT_SORTASCENDING, key.name);
        }
        // Points into the caller's tree, so it must not be used after the tree is gone or changed.
        return app.keys.empty() ? nullptr : &app.keys.front();
    }
    return nullptr;
}

std::vector<std::string> ValueLines(std::string_view value) {
    if (value.empty()) {
        return {};
    }
    if (IsAsciiAlphanumeric(value.front())) {
        return {std::string(value.substr(0, value.find('\0')))};
    }
    std::vector<std::string> lines;
    std::string line;
    char cell[16];
    for (std::size_t offset = 0; offset < value.size(); ++offset) {
        // Without the unsigned type a byte such as 0x80 could be negative and print as FFFFFF80.
        const auto byte = static_cast<unsigned char>(value[offset]);
        if (offset % 8 == 0) {
            std::snprintf(cell, sizeof cell, "%04X: %02X", static_cast<unsigned>(offset), byte);
        } else {
            std::snprintf(cell, sizeof cell, " %02X", byte);
        }
        line += cell;
        // Closes a full line, or a short last one: ten bytes give one line of eight and a second,
        // "0008: ", with two.
        if (offset % 8 == 7 || offset + 1 == value.size()) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    return lines;
}

void ShowProfileValue(HWND valueList, std::string_view value) {
    WinSendMsg(valueList, LM_DELETEALL, nullptr, nullptr);
    for (const std::string& line : ValueLines(value)) {
        InsertItem(valueList, LIT_END, line);
    }
}

std::string LoadProfileValue(HAB anchorBlock, std::string_view fileName, const std::string& app,
                             const std::string& key) {
    const ProfileHandle profile(anchorBlock, std::string(fileName));
    return ReadValue(profile.get(), app, key);
}
