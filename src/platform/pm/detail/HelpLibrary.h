// The help library format (see Help.h): reading a library's text into its panels.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/Types.h"

namespace pm {

struct HelpPanel {
    USHORT id = 0;
    std::string name;
    std::string title;
    std::string html;
};

// The panels in library order; nullopt for a broken library.
std::optional<std::vector<HelpPanel>> ParseHelpLibrary(std::string_view text);

}  // namespace pm
