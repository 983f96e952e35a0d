#pragma once
// Trimming of the white space the system's profile reader drops around names and values.
// (Names that match without regard to ASCII case: NamesMatch in platform/FileSystem.h.)

#include <string_view>

namespace platform {

// Space, tab, carriage return, vertical tab and form feed.
inline bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlankByte(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlankByte(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Without the spaces, tabs, carriage returns and newlines around it: a line or a value of a
// system file.
inline std::string_view TrimLineBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

} // namespace platform
