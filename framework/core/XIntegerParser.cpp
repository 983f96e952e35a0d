/*
 * Turns text at the scanner's position into 16-bit and 32-bit integers. Each read takes the sign
 * first, then either INF or a run of digits, and the sign is passed along because it decides how
 * digits accumulate. The scanner's position is the only state shared between the steps, and a
 * failed read does not rewind it.
 */
#include "framework/core/XIntegerParser.h"

#include "framework/core/XParserException.h"
#include "framework/core/XScanner.h"

#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

void XPlugInParser::Fail() const {
    throw XParserException(scanner_->CountLines());
}

int16_t XIntegerParser::ReadShort() {
    const int32_t value = ReadLong();
    if (value > std::numeric_limits<int16_t>::max() ||
        value < std::numeric_limits<int16_t>::min()) {
        Fail();
    }
    // The range check must come before this cast: 40000 would otherwise become -25536.
    return static_cast<int16_t>(value);
}

int32_t XIntegerParser::ReadLong() {
    return ReadDigits(ReadSign());
}

bool XIntegerParser::ReadSign() {
    scanner_->SkipBlanks();
    const char c = scanner_->Peek();
    if (!scanner_->AtEnd() && (c == '+' || c == '-')) {
        scanner_->Advance(1);
        return c == '-';
    }
    // No sign and '+' both give false; only blanks have been consumed.
    return false;
}

int32_t XIntegerParser::ReadDigits(bool negative) {
    scanner_->SkipBlanks();
    if (scanner_->AtEnd() || !IsDigit(scanner_->Peek())) {
        Fail();
    }
    int32_t result = 0;
    while (!scanner_->AtEnd() && IsDigit(scanner_->Peek())) {
        const int32_t d = scanner_->Peek() - '0';
        if (negative) {
            // Negative numbers build downward because -2147483648 has no positive counterpart.
            // Division truncates toward zero, so at -214748364 a digit 8 passes (limit -214748364)
            // and a 9 fails (limit -214748363).
            if (result < (std::numeric_limits<int32_t>::min() + d) / 10) {
                Fail();
            }
            result = 10 * result - d;
        } else {
            if ((std::numeric_limits<int32_t>::max() - d) / 10 < result) {
                Fail();
            }
            result = 10 * result + d;
        }
        scanner_->Advance(1);
    }
    return result;
}

bool XIntegerParser::ReadInf() {
    scanner_->SkipBlanks();
    if (Upper(scanner_->Peek(0)) == 'I' && Upper(scanner_->Peek(1)) == 'N' &&
        Upper(scanner_->Peek(2)) == 'F') {
        scanner_->Advance(3);
        return true;
    }
    return false;
}

int32_t XIntegerParser::ReadLongOrInf() {
    const bool negative = ReadSign();
    if (ReadInf()) {
        return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    // A failed ReadInf has consumed blanks at most, so the digits are still unread.
    return ReadDigits(negative);
}

int16_t XIntegerParser::ReadShortOrInf() {
    const bool negative = ReadSign();
    if (ReadInf()) {
        return negative ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int16_t>::max();
    }
    const int32_t value = ReadDigits(negative);
    if (value > std::numeric_limits<int16_t>::max() ||
        value < std::numeric_limits<int16_t>::min()) {
        Fail();
    }
    return static_cast<int16_t>(value);
}
