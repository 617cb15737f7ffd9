// The reverse of the resolver for a whole journal of host paths: the OS/2 path that names a host
// entry. Where one drive's folder lies inside another's, the innermost drive names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class HostPathSpeller {
  public:
    // Takes the drive table in force, each folder with its links resolved.
    HostPathSpeller();

    // The OS/2 path ("X:\a\b", each name as a path spells it: a '\' inside a name escaped) of the
    // absolute host path `hostPath` (without links, "." or ".."); "X:" for the drive's folder
    // itself. False when no drive's folder holds it.
    bool Spell(std::string_view hostPath, std::string& os2Path) const;

    // The resolved host folder of drive `letter` (upper case); empty when it has none.
    std::string Folder(char letter) const;

  private:
    struct Drive {
        char letter;
        std::string folder;
    };
    std::vector<Drive> drives_;  // the longest folder first
};
