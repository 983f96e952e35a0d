/*
 * Builds and checks file names in two separate ways. User names go through a reversible escape,
 * whose inverse accepts a text only if escaping the result gives that text back. Titles of saved
 * works go through a lossy clean-up that replaces characters and shortens to a limit, and the
 * numbering loop repeats that clean-up for each candidate before asking the folder whether it is
 * free. The remaining functions look for files by extension, ignoring letter case. No state is
 * kept between calls.
 */
#include "framework/core/FileNames.h"

#include "framework/core/XFileIterator.h"
#include "framework/core/XSysInfo.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Punctuation that is safe in a file name on every system the game ran on; the last is a space.
constexpr char kSafePunctuation[] = "$%'`-@{}~!#()&_^. ";
// Characters no short file name may hold.
constexpr char kUnsafeInShortNames[] = "\"/\\[]:;=";

// Plain ranges instead of isalpha keep the escaped form independent of the locale, so a name maps
// to the same file everywhere.
bool IsAsciiLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsIn(const char *set, char c) {
    // strchr also finds the set's terminator, so a zero byte has to be ruled out first;
    // EscapeUserName then writes it as "#00".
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
            // "#" introduces the hex form, so a literal one is doubled to keep the two apart when
            // reading back.
            if (c == '#') {
                escaped += '#';
            }
        } else {
            char hex[4];
            // The buffer fits exactly: "#", two digits and the terminator. The unsigned value
            // matters, since a sign-extended byte such as 0xe9 would print more than two digits.
            std::snprintf(hex, sizeof hex, "#%02x", static_cast<unsigned>(c));
            escaped += hex;
        }
    }
    text = XString(escaped.data(), static_cast<uint32_t>(escaped.size()));
}

bool UnescapeUserName(const XString &escaped, XString &name) {
    std::string text;
    const uint32_t length = escaped.GetLength();
    for (uint32_t i = 0; i < length; ++i) {
        const char c = escaped.GetAt(i);
        if (c != '#') {
            text += c;
            continue;
        }
        // The doubled form is tested before the hex form, and the extra ++i steps over the second
        // "#".
        if (i + 1 < length && escaped.GetAt(i + 1) == '#') {
            text += '#';
            ++i;
            continue;
        }
        // A "#" too near the end for two digits, or followed by something else, cannot be an
        // escape; name is left untouched.
        if (i + 2 >= length || !std::isxdigit(static_cast<unsigned char>(escaped.GetAt(i + 1))) ||
            !std::isxdigit(static_cast<unsigned char>(escaped.GetAt(i + 2)))) {
            return false;
        }
        const char digits[3] = {escaped.GetAt(i + 1), escaped.GetAt(i + 2), '\0'};
        text += static_cast<char>(std::strtoul(digits, nullptr, 16));
        i += 2;
    }
    XString candidate(text.data(), static_cast<uint32_t>(text.size()));
    // Only the one form EscapeUserName writes counts: "Kid2" is no escaped name.
    XString again = candidate;
    // Escaping the result again rejects needless escapes too: "#41" decodes to "A", which would
    // have been written as plain "A".
    EscapeUserName(again);
    if (again != escaped) {
        return false;
    }
    name = candidate;
    return true;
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
            // Scanning backwards makes the first dot met the last in the name. In "a.b.txt" the
            // dot before "txt" stays and the other becomes a blank, which the next loop drops,
            // leaving "ab.txt".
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
        // Four characters are the dot and at most three of the extension, so ".html" becomes
        // ".htm".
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
    // The number takes its space from the base's eight characters: "~1" leaves room for six, "~10"
    // for five.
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

uint32_t FileNameLengthLimit(int32_t maxLength) {
    // The limit covers the whole name, extension included, because MakeLegalFileName compares it
    // with the full length.
    const uint32_t systemLimit = XSysInfo().IsWin32s() ? 8u : 255u;
    return std::min(static_cast<uint32_t>(maxLength), systemLimit);
}

XString MakeLegalFileName(const XString &name, int32_t maxLength) {
    const uint32_t limit = FileNameLengthLimit(maxLength);
    const bool shortNames = XSysInfo().IsWin32s();
    std::string work(name.GetData(), name.GetLength());

    size_t lastDot = std::string::npos;
    for (size_t i = 0; i < work.size(); ++i) {
        const char c = work[i];
        if (c == '.') {
            work[i] = '-';
            // Every dot is replaced for now and the last position remembered; whether that one was
            // an extension's is known only after the loop.
            lastDot = i;
        } else if (IsIn(kFileNameForbidden, c) || (shortNames && c == ' ')) {
            work[i] = '-';
        }
    }
    // Only a dot among the last four characters starts an extension.
    const bool hasExtension = lastDot != std::string::npos && work.size() <= lastDot + 4;
    // "a.txt" has 5 characters and its dot at 1, so 5 <= 1 + 4 and the dot returns; "photo.jpeg"
    // has 10 with the dot at 5, so it stays "photo-jpeg".
    if (hasExtension) {
        work[lastDot] = '.';
    }

    if (work.size() > limit) {
        std::string base = hasExtension ? work.substr(0, lastDot) : work;
        const std::string extension = hasExtension ? work.substr(lastDot) : std::string();
        // The characters around the middle of the base give way to one "_". When the base is
        // too short for all of the excess (a tiny limit), all of it goes, and what is still
        // too long is cut at the end below.
        const int64_t excess = static_cast<int64_t>(work.size()) - limit + 1;
        const int64_t baseLength = static_cast<int64_t>(base.size());
        const int64_t start = std::max<int64_t>(baseLength / 2 - excess / 2, 0);
        const int64_t end = std::min<int64_t>(start + excess - 1, baseLength - 1);
        std::string cut = base.substr(0, static_cast<size_t>(start)) + "_";
        if (end + 1 < baseLength) {
            cut += base.substr(static_cast<size_t>(end + 1));
        }
        work = cut + extension;
        if (work.size() > limit) {
            work.resize(limit);
        }
    }
    return XString(work.data(), static_cast<uint32_t>(work.size()));
}

int FileOrFolderExists(const XDirSpec &folder, const XString &name) {
    if (XFileSpec::Exists(XFileSpec(folder, name))) {
        return 1;
    }
    return XDirSpec::Exists(XDirSpec(folder, name)) ? 1 : 0;
}

XString MakeUniqueFileName(const XDirSpec &folder, const XString &name, int32_t maxLength,
                           const XString &extension) {
    // Every name handed out is legal, also one that happens to be free as it was typed.
    const XString base = MakeLegalFileName(name, maxLength);
    XString candidate = base;
    constexpr uint32_t kLastNumber = 1000000;
    // Numbering starts at 2, the plain name counting as the first. The loop condition tests each
    // candidate, including the one made from the last number, before the throw can be reached.
    for (uint32_t n = 2; FileOrFolderExists(folder, candidate) != 0; ++n) {
        if (n > kLastNumber) {
            throw CFileException(CFileException::generic, {},
                                 "No free name like \"" + std::string(base.CStr()) +
                                     "\" is left in the folder.");
        }
        const uint32_t at =
            base.GetLength() > extension.GetLength() ? base.GetLength() - extension.GetLength() : 0;
        // Each number goes into a fresh copy of base, so digits do not pile up from one round to
        // the next.
        XString numbered = base;
        const std::string number = std::to_string(n);
        numbered.Insert(at, number.c_str(), static_cast<uint32_t>(number.size()));
        // The number can push the name past the limit, so it is shortened again. With limit 10,
        // "Rocket2.sld" becomes "Ro_et2.sld", the cut falling before the number.
        candidate = MakeLegalFileName(numbered, maxLength);
    }
    return candidate;
}

namespace {

std::string UpperCased(const char *text, uint32_t length) {
    std::string upper(text, length);
    for (char &c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

} // namespace

int HasExtension(const XFileSpec &file, uint32_t, uint32_t, const XString &extension) {
    // The dot is added here, so extension comes without one; an empty extension matches names that
    // end in a dot.
    const std::string pattern = "." + UpperCased(extension.GetData(), extension.GetLength());
    const XString fileName = file.GetName();
    const std::string name = UpperCased(fileName.GetData(), fileName.GetLength());
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the pattern.
    return name.size() >= pattern.size() &&
                   name.compare(name.size() - pattern.size(), pattern.size(), pattern) == 0
               ? 1
               : 0;
}

int FolderHasFileWithExtension(const XDirSpec &folder, uint32_t creator, uint32_t fileType,
                               const XString &extension) {
    // Declared outside the try so that the result so far is still returned when listing the folder
    // throws.
    int found = 0;
    try {
        if (!XDirSpec::Exists(folder)) {
            return 0;
        }
        for (XFileIterator it(folder); it.More() && found == 0; it++) {
            found = HasExtension(it.GetFileSpec(), creator, fileType, extension);
        }
    } catch (const CException &) {
        // A folder that cannot be listed holds nothing to open.
    }
    return found;
}
