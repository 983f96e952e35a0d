/*
 * Turns answer text into single-line text in two ways. BlankControls works byte by byte and leaves
 * the text UTF-8; ToLatin1 takes whole characters from Decode and writes one byte for each. Decode
 * moves `at` forward by at least one byte on every path, which is what ends ToLatin1's loop.
 */
#include "companions/register/RegText.h"

#include <cstdint>

namespace reg {

namespace {

bool IsControl(uint32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Decodes one UTF-8 character at `at`; answers the code point and advances `at`, or answers
// UINT32_MAX for a malformed sequence and advances past its first byte only.
uint32_t Decode(std::string_view text, size_t &at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t length = 0;
    uint32_t code = 0;
    // The smallest code point that needs this length. A smaller one is an overlong form and is
    // refused below: C0 80 would decode to 0, under 0x80.
    uint32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        ++at;
        return UINT32_MAX;
    }
    if (at + length > text.size()) {
        ++at;
        return UINT32_MAX;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return UINT32_MAX;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return UINT32_MAX;
    }
    at += length;
    return code;
}

} // namespace

std::string BlankControls(std::string_view utf8) {
    std::string out(utf8);
    for (char &c : out) {
        const auto b = static_cast<uint8_t>(c);
        // All bytes of a multi-byte UTF-8 character are 0x80 or above, so this test can't break
        // one.
        if (b < 0x20 || b == 0x7F) {
            c = ' ';
        }
    }
    return out;
}

std::string ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size()) {
        const uint32_t code = Decode(utf8, at);
        if (code == UINT32_MAX || code > 0xFF) {
            out.push_back('?');
        } else if (IsControl(code)) {
            out.push_back(' ');
        } else {
            out.push_back(static_cast<char>(code));
        }
    }
    return out;
}

} // namespace reg
