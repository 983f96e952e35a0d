#pragma once
// Four-character codes: resource types, object-stream class codes, chunk names. A code is the
// four characters read as one big-endian 32-bit number, first character most significant, so
// 'PCX ' is 0x50435820 and codes sort as their text does.
//
//     constexpr uint32_t kPcxType = MakeFourCharCode("PCX ");   // exactly four characters
//     std::printf("'%s'", FourCharCodeToText(type).c_str());
//
// Header only, so tools that write the same codes use it without linking the framework.

#include <cstdint>
#include <string>

// The code of exactly four characters (a literal of four characters and its terminator).
constexpr uint32_t MakeFourCharCode(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// The code's characters, most significant first, up to the first zero byte.
inline std::string FourCharCodeToText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((code >> shift) & 0xFF);
        if (c == '\0') {
            break;
        }
        text += c;
    }
    return text;
}

static_assert(MakeFourCharCode("PCX ") == 0x50435820u);
