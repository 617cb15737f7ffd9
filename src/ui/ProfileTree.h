// The content of a profile file as the page "USER.INI" shows it: its applications in the order
// of the file, each with its keys and their values. The page reads the file anew for each fill
// and each selection and lets the tree go before it returns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/Types.h"

struct ProfileKey {
    std::string name;
    std::string value;  // the value's bytes; empty when the value is empty
};

struct ProfileApp {
    std::string name;
    std::vector<ProfileKey> keys;  // in the order of the file
};

// Applications in the order of the file; empty when the file holds none.
using ProfileTree = std::vector<ProfileApp>;

// Reads the whole profile file `fileName` (used as given). When its application list cannot be
// read, shows "Fehler beim Öffnen der Datei DIFF.INI ! ..." (caption "Quorin Kelno") and returns
// an empty tree; a file without applications gives an empty tree without a message.
ProfileTree LoadProfileTree(HAB anchorBlock, std::string_view fileName);

// Fills `keyList` with the key names of the application named exactly `appName` (letter case
// counts), sorted ascending, and returns its first key in file order; the list stays empty and
// the result is null when there is no such application or it has no keys.
const ProfileKey* ShowAppKeys(HWND keyList, const ProfileTree& tree, std::string_view appName);

// The lines that show a value: nothing for an empty value; the text up to its first zero byte
// when the value begins with an ASCII letter or digit; otherwise a hex dump of 8 bytes a line,
// "0000: 01 02 03 04 05 06 07 08", the offsets counting up by 8.
std::vector<std::string> ValueLines(std::string_view value);

// Empties `valueList` and shows the value's lines in it.
void ShowProfileValue(HWND valueList, std::string_view value);

// The value of one key of the profile file, read alone; empty when the value is empty or the
// application or key is not in the file.
std::string LoadProfileValue(HAB anchorBlock, std::string_view fileName, const std::string& app,
                             const std::string& key);
