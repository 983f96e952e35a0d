#include "framework/core/FileNames.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Punctuation that is safe in a file name on every system the game ran on; the last is a space.
constexpr char kSafePunctuation[] = "$%'`-@{}~!#()&_^. ";
// Characters no short file name may hold.
constexpr char kUnsafeInShortNames[] = "\"/\\[]:;=";

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsIn(const char *set, char c) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

void EscapeUserName(XString &text) {
    std::string escaped;
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text.GetAt(i));
        if (IsAsciiLetter(c)) {
            escaped += static_cast<char>(c);
        } else if (IsIn(kSafePunctuation, static_cast<char>(c))) {
            escaped += static_cast<char>(c);
            if (c == '#') {
                escaped += '#';
            }
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "#%02x", static_cast<unsigned>(c));
            escaped += hex;
        }
    }
    text = XString(escaped.data(), static_cast<uint32_t>(escaped.size()));
}

int MakeSafeFileName(const XString &source, XString &destination, int n) {
    std::string work(source.CStr(), source.GetLength());
    bool changed = false;

    // From the end: the last dot is the extension's (unless it starts the name); other dots and
    // characters no short name may hold are replaced.
    bool dotKept = false;
    for (size_t i = work.size(); i-- > 0;) {
        if (IsIn(kUnsafeInShortNames, work[i])) {
            work[i] = '_';
            changed = true;
        } else if (work[i] == '.') {
            if (!dotKept && i != 0) {
                dotKept = true;
            } else {
                work[i] = ' ';
                changed = true;
            }
        }
    }

    std::string closed;
    for (char c : work) {
        if (c == ' ') {
            changed = true;
        } else {
            closed += c;
        }
    }

    std::string base = closed;
    std::string extension;
    const size_t dot = closed.find('.');
    if (dot != std::string::npos) {
        base = closed.substr(0, dot);
        extension = closed.substr(dot, 4);
        if (closed.size() - dot - 1 > 3) {
            changed = true;
        }
    }
    if (!changed && base.size() > 8) {
        changed = true;
    }
    if (!changed) {
        return 0;
    }
    const std::string suffix = "~" + std::to_string(n);
    const size_t room = suffix.size() < 8 ? 8 - suffix.size() : 0;
    if (base.size() > room) {
        base.resize(room);
    }
    const std::string shortName = base + suffix + extension;
    destination = XString(shortName.data(), static_cast<uint32_t>(shortName.size()));
    return 1;
}

void MakeUserFileName(XString &text) {
    EscapeUserName(text);
}
