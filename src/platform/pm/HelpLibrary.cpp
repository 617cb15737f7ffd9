// Reading help libraries: <panel id="..." title="..." name="...">HTML</panel> blocks.
#include "platform/pm/detail/HelpLibrary.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/pm/detail/Text.h"

namespace pm {
namespace {

constexpr std::string_view kPanelOpen = "<panel";
constexpr std::string_view kPanelClose = "</panel>";
constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Works on the caller's view, so the blanks are consumed there. Both parsing loops rely on this to
// move forward and to notice the end.
void SkipBlanks(std::string_view& text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
}

// The attributes of an opening tag's inside: name="value" pairs separated by blanks.
std::optional<std::map<std::string, std::string>> ParseAttributes(std::string_view tag) {
    std::map<std::string, std::string> attributes;
    // Each round consumes one pair. For id="10001" the equals sign is at 2 and the closing quote
    // at 9, so the value starts at 4 and is 5 long. Blanks around the equals sign are not skipped:
    // one after it fails the parse, one before it becomes part of the name. A repeated name keeps
    // its last value.
    for (SkipBlanks(tag); !tag.empty(); SkipBlanks(tag)) {
        const size_t equals = tag.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 >= tag.size() ||
            tag[equals + 1] != '"') {
            return std::nullopt;
        }
        const size_t end = tag.find('"', equals + 2);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        attributes[std::string(tag.substr(0, equals))] =
            std::string(tag.substr(equals + 2, end - equals - 2));
        tag.remove_prefix(end + 1);
    }
    return attributes;
}

std::optional<USHORT> PanelId(const std::string& text) {
    // Five digits at most keep stoul within its range, so it cannot throw. The test below then
    // refuses 0 and 65536 to 99999. Leading zeros are accepted: "00007" is panel 7.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c) != 0; })) {
        return std::nullopt;
    }
    const unsigned long id = std::stoul(text);
    return id > 0 && id <= 0xFFFF ? std::optional(static_cast<USHORT>(id)) : std::nullopt;
}

}  // namespace

std::optional<std::vector<HelpPanel>> ParseHelpLibrary(std::string_view text) {
    if (!IsValidUtf8(text)) {
        return std::nullopt;
    }
    std::vector<HelpPanel> panels;
    for (SkipBlanks(text); !text.empty(); SkipBlanks(text)) {
        if (text.starts_with(kCommentOpen)) {
            const size_t end = text.find(kCommentClose);
            if (end == std::string_view::npos) {
                return std::nullopt;
            }
            text.remove_prefix(end + kCommentClose.size());
            continue;
        }
        // The first '>' ends the tag even inside quotes, so an attribute value cannot contain one.
        const size_t tagEnd = text.find('>');
        // The character after the tag name must be a blank, which refuses "<panels". A bare
        // "<panel>" passes here and fails below for want of an id.
        if (!text.starts_with(kPanelOpen) || tagEnd == std::string_view::npos ||
            (tagEnd > kPanelOpen.size() && !IsBlank(text[kPanelOpen.size()]))) {
            return std::nullopt;
        }
        const auto attributes =
            ParseAttributes(text.substr(kPanelOpen.size(), tagEnd - kPanelOpen.size()));
        // The first closing tag ends the panel, so panels cannot nest.
        const size_t close = text.find(kPanelClose, tagEnd);
        if (!attributes || close == std::string_view::npos) {
            return std::nullopt;
        }
        const auto value = [&attributes](const char* key) {
            const auto found = attributes->find(key);
            return found == attributes->end() ? std::string() : found->second;
        };
        const std::optional<USHORT> id = PanelId(value("id"));
        const bool duplicate =
            id && std::any_of(panels.begin(), panels.end(),
                              [&id](const HelpPanel& panel) { return panel.id == *id; });
        if (!id || duplicate) {
            return std::nullopt;
        }
        // The strings are copies, so the panels do not depend on the caller's buffer.
        panels.push_back(HelpPanel{*id, value("name"), value("title"),
                                   std::string(text.substr(tagEnd + 1, close - tagEnd - 1))});
        text.remove_prefix(close + kPanelClose.size());
    }
    // Text made up of nothing but blanks and comments gets this far and is refused.
    if (panels.empty()) {
        return std::nullopt;
    }
    return panels;
}

}  // namespace pm
