/*
 * Converts integers and doubles to text and back. Formatting reports failure inside the result: a
 * value that does not fit its field comes back as a row of asterisks, and DoubleToXString relies
 * on that mark to switch from fixed to exponent notation. The StrTo functions demand that the
 * whole text be a number and throw otherwise, while the ScanLeading functions read as much of the
 * front as makes sense and answer 0 when nothing does. Both integer directions work on negative
 * values without negating the whole number, so the lowest value of a type needs no special case.
 */
#include "framework/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

HARROW_IMPLEMENT_EXCEPTION_CLASS(XStrToIntException, CException)

XStrToIntException::XStrToIntException(int32_t code, std::string message)
    : CException(std::move(message)), m_code(code) {}

namespace {

// The overflow mark, as wide as the field. A zero or negative width gives an empty string, so
// callers must not index the result unchecked.
XString Asterisks(int32_t width) {
    return XString(width > 0 ? static_cast<uint32_t>(width) : 0, '*');
}

std::string Quoted(const XString &text) {
    return "\"" + std::string(text.CStr()) + "\"";
}

} // namespace

// ---- Integer to text ----

char DigitChar(int32_t digit) {
    // Valid for digits 0 to 35: 10 gives 'A' and 35 gives 'Z'. The range is not checked here;
    // DigitsToXString keeps to it by limiting the base to 36.
    return static_cast<char>(digit < 10 ? '0' + digit : 'A' + digit - 10);
}

int16_t DigitCount(int32_t value, int16_t base) {
    // Base 0 would divide by zero and base 1 would never shrink the value, so the loop must not
    // see them.
    if (base < 2) {
        return 1;
    }
    int16_t n = 0;
    // The body runs at least once, so 0 counts as one digit.
    do {
        ++n;
        value /= base; // truncating, so negative values count the digits of their magnitude
    } while (value != 0);
    return n;
}

// Writes the magnitude only, right-aligned in `width` characters filled with `pad`; a negative
// value loses its sign here and LongToXString puts it back. Width -1 means exactly as wide as the
// digits.
XString DigitsToXString(int32_t value, int16_t base, int16_t width, char pad) {
    if (base < 2 || base > 36) {
        return Asterisks(width);
    }
    const int16_t n = DigitCount(value, base);
    if (width == -1) {
        width = n;
    }
    // Also ensures that the loop below, which writes from the right, cannot step past the start of
    // the text.
    if (n > width) {
        return Asterisks(width);
    }
    XString text(static_cast<uint32_t>(width), pad);
    uint32_t i = static_cast<uint32_t>(width);
    do {
        // The remainder takes the sign of the value, so single digits are negated instead of the
        // value; negating INT32_MIN as a whole would overflow.
        const int32_t digit = value % base;
        text[--i] = DigitChar(digit < 0 ? -digit : digit);
        value /= base;
    } while (value != 0);
    return text;
}

XString LongToXString(int32_t value, int16_t width, char pad) {
    if (width == -1) {
        // The sign needs its own place when the width is free: -42 gets width 3. Without it the
        // sign check below would turn each negative value into asterisks.
        width = static_cast<int16_t>(DigitCount(value, 10) + (value < 0 ? 1 : 0));
    }
    const int16_t n = DigitCount(value, 10);
    if (n > width) {
        return Asterisks(width);
    }
    XString text = DigitsToXString(value, 10, width, pad);
    if (value >= 0) {
        return text;
    }
    // The sign takes the last pad position before the first digit.
    const uint32_t firstDigit = static_cast<uint32_t>(width - n);
    // The digits fill the field and leave no place for the sign: -42 in width 2 gives "**",
    // although 42 would fit.
    if (firstDigit == 0) {
        return Asterisks(width);
    }
    // The sign stands directly before the digits whatever the pad is: -42 in width 5 gives "  -42"
    // with blanks and "00-42" with zeros.
    text[firstDigit - 1] = '-';
    return text;
}

XString NumToXString(int32_t value, int16_t width, char pad) {
    return LongToXString(value, width, pad);
}

XString ShortToXString(int16_t value, int16_t width, char pad) {
    return LongToXString(value, width, pad);
}

XString HexWord(uint32_t value) {
    // Masking to 16 bits keeps the value non-negative and within four hex digits, so the field
    // cannot overflow.
    return DigitsToXString(static_cast<int32_t>(value & 0xFFFF), 16, 4, '0');
}

XString HexLong(uint32_t value) {
    // Split into halves because the digit routine takes a signed value: 0x80000000 in one piece
    // would be negative. 0x1234ABCD gives "1234" and "ABCD".
    return HexWord(value >> 16) + HexWord(value);
}

XString BinaryWord(uint32_t value) {
    return DigitsToXString(static_cast<int32_t>(value & 0xFFFF), 2, 16, '0');
}

XString BinaryLong(uint32_t value) {
    return BinaryWord(value >> 16) + BinaryWord(value);
}

// ---- Text to integer ----

XString TrimChar(const XString &text, char c) {
    uint32_t begin = 0;
    uint32_t end = text.GetLength();
    while (begin < end && text[begin] == c) {
        ++begin;
    }
    // Stopping at `begin` keeps the length from going below zero when the text is nothing but `c`;
    // the result is then empty.
    while (end > begin && text[end - 1] == c) {
        --end;
    }
    return text.Mid(begin, end - begin);
}

namespace {

// Reads an optional sign, an optional base mark ('%' binary, '$' hexadecimal) and then digits to
// the very end. The sign comes before the mark: "-$1F" gives -31 and "%101" gives 5. Throws
// XStrToIntException for a bad digit or a value outside `min` to `max`.
int32_t StrToInteger(const XString &original, char pad, int32_t min, int32_t max) {
    const XString text = TrimChar(original, pad);
    const char *p = text.CStr();
    const char *const end = p + text.GetLength();
    while (p < end && *p == pad) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    int32_t base = 10;
    if (p < end && *p == '%') {
        base = 2;
        ++p;
    } else if (p < end && *p == '$') {
        base = 16;
        ++p;
    }
    int32_t result = 0;
    // At least one character is read: an empty rest fails on its terminating zero.
    do {
        const char ch = *p; // the terminator when p == end
        int32_t d = -1;
        if (ch >= '0' && ch <= '9') {
            d = ch - '0';
        } else if (base == 16 && ((ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'))) {
            // Clearing bit 0x20 turns a lower-case letter into its capital, so 'f' and 'F' both
            // give 15.
            d = (ch & ~0x20) - 'A' + 10;
        }
        // Catches characters that are no digit as well as digits too high for the base, such as
        // '2' after '%'.
        if (d < 0 || d >= base) {
            throw XStrToIntException(XStrToIntException::badDigit,
                                     Quoted(original) + " is not a whole number.");
        }
        if (!negative) {
            // The limit is tested before multiplying, so `result` never overflows. With max 32767
            // and result 3276, digit 7 gives 32760 / 10 = 3276 and passes; digit 8 gives 32759 /
            // 10 = 3275, which is less than 3276, and throws.
            if ((max - d) / base < result) {
                throw XStrToIntException(XStrToIntException::tooLarge,
                                         Quoted(original) + " is larger than " +
                                             std::to_string(max) + ".");
            }
            result = result * base + d;
        } else {
            // Negative numbers are built downwards, since the magnitude of `min` is one more than
            // `max` and would not fit. With min -32768 and result -3276, digit 8 still passes and
            // digit 9 throws.
            if ((min + d) / base > result) {
                throw XStrToIntException(XStrToIntException::tooSmall,
                                         Quoted(original) + " is smaller than " +
                                             std::to_string(min) + ".");
            }
            result = result * base - d;
        }
        ++p;
    } while (p < end);
    return result;
}

} // namespace

int32_t StrToLong(const XString &text, char pad) {
    return StrToInteger(text, pad, INT32_MIN, INT32_MAX);
}

int16_t StrToShort(const XString &text, char pad) {
    // The cast loses nothing, because the limits passed in already confine the result to 16 bits.
    return static_cast<int16_t>(StrToInteger(text, pad, INT16_MIN, INT16_MAX));
}

// ---- Double to text ----

XString FormatDouble(const char *format, int16_t width, int16_t precision, double value, char pad) {
    // Read the format: '%', an optional '#', "*.*", and the conversion.
    const char *f = format != nullptr ? format : "";
    bool keepPoint = false;
    char conversion = 0;
    if (f[0] == '%') {
        ++f;
        if (*f == '#') {
            keepPoint = true;
            ++f;
        }
        // Exactly one character may follow "*.*"; the comparison comes first so that a shorter
        // format is not read past its end.
        if (std::strncmp(f, "*.*", 3) == 0 && f[3] != 0 && f[4] == 0) {
            conversion = f[3];
        }
    }
    if (conversion != 'f' && conversion != 'e' && conversion != 'E') {
        throw XDomainException(std::string("Unsupported number format \"") +
                               (format != nullptr ? format : "") + "\".");
    }
    // A negative precision counts as none given, as in the C library.
    const int digits = precision < 0 ? 6 : precision;
    // The largest double has 309 digits before the point, so 340 leaves room for them, the sign,
    // the point and an exponent beside the requested decimals.
    std::string out(340 + static_cast<size_t>(digits), '\0');
    const auto [ptr, ec] = std::to_chars(
        out.data(), out.data() + out.size(), value,
        conversion == 'f' ? std::chars_format::fixed : std::chars_format::scientific, digits);
    out.resize(ec == std::errc() ? static_cast<size_t>(ptr - out.data()) : 0);
    // to_chars drops the point at precision 0, and '#' asks to keep it: "1e+21" becomes "1.e+21"
    // and "12" becomes "12.". This must precede the change to 'E', as the search looks for a small
    // 'e'.
    if (keepPoint && digits == 0 && std::isfinite(value)) {
        const size_t e = out.find('e');
        out.insert(e == std::string::npos ? out.size() : e, 1, '.');
    }
    if (conversion == 'E') {
        for (char &ch : out) {
            ch = ch == 'e' ? 'E' : ch;
        }
    }
    XString text(out.data(), static_cast<uint32_t>(out.size()));
    // The C library would have padded to the width with blanks; they are trimmed here anyway.
    text = TrimChar(text, ' ');
    // The pad stands where a minus sign would, before any value that is not negative. -0.0 is
    // not negative (it keeps the '-' the C library writes, but gets the pad all the same).
    if (!(value < 0.0)) {
        text = XString(1, pad) + text;
    }
    // Pad 't' switches off filling to the width, though the sign place above is still added.
    // FormatNotation uses this to measure the bare length of a number.
    if (width > 0 && text.GetLength() < static_cast<uint32_t>(width) && pad != 't') {
        text = XString(static_cast<uint32_t>(width) - text.GetLength(), pad) + text;
    }
    return text;
}

namespace {

// The shared body of FormatFixed and FormatExp. Width -1 (as wide as needed) has no field to
// fit, so decimals -1 then takes the C library's default of 6.
XString FormatNotation(double value, int16_t width, int16_t decimals, char pad, bool exponent) {
    XString text;
    // NAN and INF skip the width filling, so they can come back shorter than the field. They still
    // carry the sign place, so " NAN" does not fit width 3.
    if (std::isnan(value)) {
        text = XString(1, pad) + "NAN";
    } else if (std::isinf(value)) {
        text = value < 0 ? XString("-INF") : XString(1, pad) + "INF";
    } else {
        if (decimals == -1 && width >= 0) {
            // With decimals -1 the field is filled with as many decimals as fit. The number is
            // measured without decimals, then one more place goes to the point: 3.14 in width 8
            // measures 2 ("t3"), leaving 8 - 2 - 1 = 5 decimals and the text " 3.14000".
            const XString probe = FormatDouble(exponent ? "%*.*e" : "%*.*f", 16, 0, value, 't');
            decimals = static_cast<int16_t>(width - static_cast<int32_t>(probe.GetLength()) - 1);
            // Not even the point has room: 3.14 in width 2 leaves -1 decimals and gives "**".
            if (decimals < 0) {
                return Asterisks(width);
            }
        } else if (decimals == -1) {
            decimals = 6;
        } else if (decimals < 0) {
            return Asterisks(width);
        }
        text = FormatDouble(exponent ? "%#*.*e" : "%#*.*f", width, decimals, value, pad);
    }
    // FormatDouble widens but never cuts, so a number longer than its field is caught here.
    if (width >= 0 && text.GetLength() > static_cast<uint32_t>(width)) {
        return Asterisks(width);
    }
    return text;
}

} // namespace

XString FormatFixed(double value, int16_t width, int16_t decimals, char pad) {
    return FormatNotation(value, width, decimals, pad, false);
}

XString FormatExp(double value, int16_t width, int16_t digits, char pad) {
    // Given digits are significant digits: one before the point, the rest after it.
    const int16_t decimals = digits == -1 ? int16_t{-1} : static_cast<int16_t>(digits - 1);
    // Zero digits would become decimals -1, which FormatNotation takes as "fill the field", so
    // they are refused first.
    if (digits != -1 && decimals < 0) {
        return Asterisks(width);
    }
    return FormatNotation(value, width, decimals, pad, true);
}

XString DoubleToXString(double value, int16_t width, int16_t decimals, char pad) {
    XString text = FormatFixed(value, width, decimals, pad);
    // A leading asterisk means the fixed form did not fit. 1234567890 in width 10 with 2 decimals
    // needs 14 places, so the exponent form is tried with 3 significant digits and gives "
    // 1.23e+09". If that fails too, its asterisks are the answer. The empty test covers failures
    // without a field width.
    if (!text.IsEmpty() && text[0] == '*') {
        text = FormatExp(value, width,
                         decimals == -1 ? int16_t{-1} : static_cast<int16_t>(decimals + 1), pad);
    }
    return text;
}

// ---- Text to double ----

namespace {

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

[[noreturn]] void ThrowNotANumber(const XString &text) {
    throw XDomainException(Quoted(text) + " is not a number.");
}

} // namespace

// Checks the whole grammar itself before converting, so trailing characters or an empty text
// throw. The special names are matched in capitals only. The scan also notes the decimal exponent
// of the first non-zero digit, which later tells overflow from underflow.
double StrToDouble(const XString &original, char c) {
    const XString text = TrimChar(original, c);
    if (text == "NAN") {
        return kDoubleNaN;
    }
    if (text == "INF" || text == "+INF") {
        return kDoubleInfinity;
    }
    if (text == "-INF") {
        return -kDoubleInfinity;
    }
    // [sign] digits [. digits] [e|E [sign] digits], with a digit before or after the point.
    const char *const begin = text.CStr();
    const char *const end = begin + text.GetLength();
    const char *p = begin;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '+' || *p == '-')) {
        ++p;
    }
    // The conversion starts after the sign, because from_chars does not accept a '+'; the sign is
    // applied at the end.
    const char *const mantissa = p;
    int32_t intDigits = 0, fracDigits = 0;
    int32_t firstNonZero = -1; // position of the first non-zero digit, counted from the point
    while (p < end && IsDigit(*p)) {
        if (firstNonZero < 0 && *p != '0') {
            firstNonZero = intDigits;
        }
        ++intDigits;
        ++p;
    }
    // The power of ten of the first non-zero digit: "123" gives 2 and "0012" gives 1. In the
    // fraction it is negative: "0.004" gives -3.
    int32_t leadingExponent = firstNonZero >= 0 ? intDigits - firstNonZero - 1 : 0;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p)) {
            ++fracDigits;
            if (firstNonZero < 0 && *p != '0') {
                firstNonZero = 0;
                leadingExponent = -fracDigits;
            }
            ++p;
        }
    }
    if (intDigits + fracDigits == 0) {
        ThrowNotANumber(original);
    }
    int64_t exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == end || !IsDigit(*p)) {
            ThrowNotANumber(original);
        }
        while (p < end && IsDigit(*p)) {
            // The cap keeps a long run of exponent digits from overflowing while still consuming
            // them; it lies far beyond the double range, so the outcome is the same.
            exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), 1000000);
            ++p;
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (p != end) {
        ThrowNotANumber(original);
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(mantissa, end, value);
    // from_chars reports both directions with one code and leaves `value` unset, so the magnitude
    // decides: "1e400" has 0 + 400 and gives infinity, "0.001e-400" has -3 - 400 and gives zero.
    if (ec == std::errc::result_out_of_range) {
        // Beyond the double range: infinity by the sign; below it: zero.
        value = leadingExponent + exponent > 0 ? kDoubleInfinity : 0.0;
    } else if (ec != std::errc() || ptr != end) {
        ThrowNotANumber(original);
    }
    return negative ? -value : value;
}

// Whole bytes below 10 KB, then whole kilobytes rounded down (10240 gives "10 KB", 1048575 gives
// "1023 KB"), then megabytes in a five-character field: 1572864 gives " 1.50 MB".
XString FormatByteCount(uint32_t bytes) {
    if (bytes < 10240) {
        return LongToXString(static_cast<int32_t>(bytes), -1, ' ') + " bytes";
    }
    if (bytes < 1048576) {
        return LongToXString(static_cast<int32_t>(bytes / 1024), -1, ' ') + " KB";
    }
    return DoubleToXString(bytes / 1048576.0, 5, -1, ' ') + " MB";
}

namespace {

bool IsScanSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// Skips the white space and the sign; answers whether the sign was '-'.
bool ScanSign(const char *text, int32_t length, int32_t *at) {
    while (*at < length && IsScanSpace(text[*at])) {
        ++*at;
    }
    bool negative = false;
    if (*at < length && (text[*at] == '+' || text[*at] == '-')) {
        negative = text[*at] == '-';
        ++*at;
    }
    return negative;
}

// The magnitude of the digits from `at`, saturated at `limit`.
uint64_t ScanDigits(const char *text, int32_t length, int32_t at, uint64_t limit) {
    uint64_t value = 0;
    for (; at < length && IsDigit(text[at]); ++at) {
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
        if (value > limit) {
            value = limit;
        }
    }
    return value;
}

} // namespace

// Reads white space, a sign and digits and ignores the rest: "  -12abc" gives -12. No digits or a
// null text gives 0, and values out of range stop at the nearest limit.
int32_t ScanLeadingLong(const char *text, int32_t length) {
    if (text == nullptr) {
        return 0;
    }
    int32_t at = 0;
    const bool negative = ScanSign(text, length, &at);
    const uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    const uint64_t magnitude = ScanDigits(text, length, at, limit);
    // Negated in 64 bits, as the magnitude 0x80000000 does not fit a positive int32_t.
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                    : static_cast<int32_t>(magnitude);
}

uint32_t ScanLeadingULong(const char *text, int32_t length) {
    if (text == nullptr) {
        return 0;
    }
    int32_t at = 0;
    const bool negative = ScanSign(text, length, &at);
    const uint64_t magnitude = ScanDigits(text, length, at, 0xFFFFFFFFull);
    // Saturation is answered before the sign is applied; otherwise "-9999999999" would wrap round
    // to 1. Smaller negative values do wrap, so "-2" gives 4294967294.
    if (magnitude == 0xFFFFFFFFull) {
        return 0xFFFFFFFFu;
    }
    const uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

// Finds the longest front part that reads as a number and hands just that to StrToDouble:
// "1.5e3kg" gives 1500, and "12e" gives 12.
double ScanLeadingDouble(const char *text, int32_t length) {
    if (text == nullptr) {
        return 0.0;
    }
    int32_t at = 0;
    while (at < length && IsScanSpace(text[at])) {
        ++at;
    }
    const int32_t start = at;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    int32_t digits = 0;
    for (; at < length && IsDigit(text[at]); ++at) {
        ++digits;
    }
    if (at < length && text[at] == '.') {
        int32_t after = at + 1;
        for (; after < length && IsDigit(text[after]); ++after) {
            ++digits;
        }
        // A point with no digit on either side is not taken, so a lone "." ends with no digits and
        // gives 0.
        if (digits > 0) {
            at = after;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    // An exponent counts only when it has digits.
    if (at < length && (text[at] == 'e' || text[at] == 'E')) {
        int32_t exponent = at + 1;
        if (exponent < length && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < length && IsDigit(text[exponent])) {
            while (exponent < length && IsDigit(text[exponent])) {
                ++exponent;
            }
            at = exponent;
        }
    }
    XString number(text + start, static_cast<uint32_t>(at - start));
    // StrToDouble wants a digit before the point.
    const uint32_t point = number.Find('.');
    // ".5" becomes "0.5" and "-.5" becomes "-0.5"; testing for position 0 first keeps the index
    // from going below the start.
    if (point != XString::npos && (point == 0 || !IsDigit(number[point - 1]))) {
        number.Insert(point, "0");
    }
    try {
        return StrToDouble(number, ' ');
    } catch (const CException &) {
        return 0.0;
    }
}
