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

} // namespace platform
