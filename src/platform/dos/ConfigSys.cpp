#include <string>
#include <unordered_map>

#include "platform/dos/detail/Ascii.h"
#include "platform/dos/detail/MachineState.h"

using namespace dos;

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string UpperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = AsciiUpper(c);
    return upper;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> dos::ParseSetLines(std::string_view configSys) {
    // Ctrl-Z ends a DOS-style text file; what follows it is not part of the configuration.
    configSys = configSys.substr(0, configSys.find('\x1a'));
    std::vector<std::pair<std::string, std::string>> variables;
    std::unordered_map<std::string, std::size_t> indexByName;  // names ignore case
    while (!configSys.empty()) {
        const std::size_t end = configSys.find('\n');
        std::string_view line = configSys.substr(0, end);
        configSys.remove_prefix(end == std::string_view::npos ? configSys.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        line = TrimLeft(line);
        if (line.size() < 4 || !EqualsIgnoringCase(line.substr(0, 3), "SET") || !IsBlank(line[3])) {
            continue;
        }
        const std::string_view statement = TrimLeft(line.substr(4));
        const std::size_t equals = statement.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = TrimRight(statement.substr(0, equals));
        if (name.empty())
            continue;
        const std::string_view value = statement.substr(equals + 1);

        const auto [known, isNew] = indexByName.try_emplace(UpperCased(name), variables.size());
        if (isNew) {
            variables.emplace_back(name, value);
        } else {
            variables[known->second].second = value;
        }
    }
    return variables;
}
