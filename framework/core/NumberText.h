#pragma once
// Numbers to text and back, for display and storage.
//
// Integer output is right-aligned in a field of `width` characters filled with a pad character;
// width -1 means exactly as wide as needed, and a field too narrow for the digits becomes width
// asterisks, so output never fails. A negative number's '-' stands right before its first digit,
// with any further pad to its left (width 5, pad '0': "00-42").
//
// Integer input takes an optional sign and a base prefix ('%' binary, '$' hexadecimal) after
// the pad characters are trimmed, and throws XStrToIntException for a character that is not a
// digit (also for empty text) and for a value outside the type's range.
//
// Double output chooses fixed notation, or exponent notation when fixed does not fit; a
// non-negative number gets the pad character where a minus sign would stand, so numbers of one
// width align. Exponents are written in the C library's form: at least two digits ("1.e+03").
// Not-a-number and infinities are written "NAN", "INF" and "-INF". Double input takes
// [sign] digits [. digits] [e [sign] digits] or exactly "NAN", "INF", "+INF", "-INF", and throws
// XDomainException for anything else (lower-case "nan" and "inf" included). Both directions use
// '.' as the decimal point whatever the process locale.

#include <bit>
#include <cstdint>

#include "framework/core/XException.h"
#include "framework/core/XString.h"

// Text that is not a number of the wanted range.
class XStrToIntException : public CException {
    HARROW_DECLARE_EXCEPTION_CLASS(XStrToIntException)
public:
    enum Code : int32_t {
        badDigit = 0, // a character that is not a digit of the number's base
        tooLarge = 1, // above the allowed maximum
        tooSmall = 2, // below the allowed minimum
    };

    explicit XStrToIntException(int32_t code = badDigit, std::string message = {});

    int32_t m_code;
};

// A quiet not-a-number with the bit pattern 0xFFF8000000000000, and positive infinity.
inline constexpr double kDoubleNaN = std::bit_cast<double>(0xFFF8000000000000ull);
inline constexpr double kDoubleInfinity = std::bit_cast<double>(0x7FF0000000000000ull);

// Integer to text.
XString LongToXString(int32_t value, int16_t width = -1, char pad = ' ');
XString NumToXString(int32_t value, int16_t width = -1, char pad = ' ');
XString ShortToXString(int16_t value, int16_t width = -1, char pad = ' ');
// The digits of |value| in base 2..36, right-aligned, no sign.
XString DigitsToXString(int32_t value, int16_t base, int16_t width, char pad);
// Digits of |value| in the base (1 for 0).
int16_t DigitCount(int32_t value, int16_t base);
// '0'..'9', then 'A'...
char DigitChar(int32_t digit);
// Low 16 bits as 4 hexadecimal digits; 32 bits as 8.
XString HexWord(uint32_t value);
XString HexLong(uint32_t value);
// Low 16 bits as 16 binary digits; 32 bits as 32.
XString BinaryWord(uint32_t value);
XString BinaryLong(uint32_t value);

// Text to integer.
int32_t StrToLong(const XString &text, char pad = ' ');
int16_t StrToShort(const XString &text, char pad = ' ');
// The text without leading and trailing copies of c.
XString TrimChar(const XString &text, char c);

// Double to text. decimals -1: as many as fit in the width.
XString DoubleToXString(double value, int16_t width, int16_t decimals = -1, char pad = ' ');
XString FormatFixed(double value, int16_t width, int16_t decimals, char pad);
XString FormatExp(double value, int16_t width, int16_t digits, char pad);
// One number formatted as a C format taking width, precision and the value would format it,
// trimmed of blanks, with pad in front of a non-negative number and filled on the left with pad
// up to the width (no filling when pad is 't'). The format is one of "%*.*f", "%*.*e",
// "%*.*E", each optionally with '#' after the '%' (keep the point with no decimals); it is read
// here, never handed to the C library, and any other format throws XDomainException.
XString FormatDouble(const char *format, int16_t width, int16_t precision, double value, char pad);

// Text to double; c is trimmed from both ends first.
double StrToDouble(const XString &text, char c = ' ');

// Lenient reads of the number at the start of a text, as the C library's scanning reads one:
// leading white space (blank, tab, line feed, vertical tab, form feed, carriage return) and a
// sign are accepted, the characters after the number are ignored, and a text that does not start
// with a number gives 0. Nothing throws. Decimal only. A signed value beyond 32 bits saturates;
// an unsigned one saturates at 0xFFFFFFFF and a leading '-' negates it modulo 2^32. Doubles take
// [sign] digits [. digits] [e [sign] digits] (a digit on at least one side of the point).
int32_t ScanLeadingLong(const char *text, int32_t length);
uint32_t ScanLeadingULong(const char *text, int32_t length);
double ScanLeadingDouble(const char *text, int32_t length);

// "10239 bytes", "10 KB", " 1.50 MB".
XString FormatByteCount(uint32_t bytes);
