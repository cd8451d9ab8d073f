#include "output/disc_file_name.h"

#include <cstddef>

namespace korvanth {

namespace {

constexpr std::size_t longestName = 128;
constexpr std::string_view forbiddenCharacters = "*?+,:;<=>[]|\"";

bool isForbidden(char c) {
    unsigned char code = static_cast<unsigned char>(c);
    return code < 32 || code == 127 || forbiddenCharacters.find(c) != std::string_view::npos;
}

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// "." and ".." name directories; any other component has at most a name and one
// extension.
bool isGoodComponent(std::string_view component) {
    if (component == "." || component == "..") {
        return true;
    }
    return component.find('.') == component.rfind('.');
}

}  // namespace

std::optional<std::string> discFilePath(std::string_view typed) {
    if (typed.size() > longestName) {
        return std::nullopt;
    }
    std::string_view rest = typed;
    if (rest.size() >= 2 && isDriveLetter(rest[0]) && rest[1] == ':') {
        rest.remove_prefix(2);
    }
    // A drive alone names no file.
    if (rest.empty()) {
        return std::nullopt;
    }
    std::string path;
    path.reserve(rest.size());
    std::size_t componentStart = 0;
    for (std::size_t at = 0; at <= rest.size(); ++at) {
        if (at == rest.size() || isSeparator(rest[at])) {
            if (!isGoodComponent(rest.substr(componentStart, at - componentStart))) {
                return std::nullopt;
            }
            if (at < rest.size()) {
                path += '/';
            }
            componentStart = at + 1;
            continue;
        }
        if (isForbidden(rest[at])) {
            return std::nullopt;
        }
        path += rest[at];
    }
    return path;
}

}  // namespace korvanth
