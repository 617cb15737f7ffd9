// What "Programm löschen" could not take back, said once at its end: a real uninstall can leave
// hundreds of entries (a folder that cannot be written, names another program holds), and a box
// for each would have to be answered one by one before the user could see any of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/Types.h"

class NotDeleted {
  public:
    explicit NotDeleted(HWND mainWindow) : mainWindow_(mainWindow) {}

    // One entry or application, with the catalogue text that says why (IDS_CANNOT_DELETE,
    // IDS_CANNOT_FIND) and what follows its name.
    void Add(ULONG textId, std::string_view name, std::string_view after = {});

    bool empty() const { return lines_.empty(); }

    // One entry: its file message as ever. More: one box with all of them.
    void Show() const;

    // The lines, for a box that says more around them.
    std::string Lines() const;

  private:
    HWND mainWindow_;
    std::vector<std::string> lines_;
};
