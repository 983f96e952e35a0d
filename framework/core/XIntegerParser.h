#pragma once
// The parser's number reader: decimal integers with an optional sign, blanks allowed between
// the sign and the digits, and "INF" (any case) for the extreme of the type where asked. Values
// outside the type's range are errors, never wrapped.

#include <cstdint>

class XScanner;

// The base of the parser's plug-ins: the scanner they read from (not owned).
class XPlugInParser {
public:
    explicit XPlugInParser(XScanner *scanner = nullptr) : scanner_(scanner) {}
    virtual ~XPlugInParser() = default;

    void SetScanner(XScanner *scanner) { scanner_ = scanner; }
    XScanner *GetScanner() const { return scanner_; }

protected:
    // Throws XParserException for the scanner's position.
    [[noreturn]] void Fail() const;

    XScanner *scanner_;
};

class XIntegerParser : public XPlugInParser {
public:
    using XPlugInParser::XPlugInParser;

    // -32768 to 32767.
    virtual int16_t ReadShort();
    virtual int32_t ReadLong();

    // Skips blanks and takes one '+' or '-'; true for '-'.
    bool ReadSign();
    // Skips blanks, then at least one digit; the first non-digit ends the number unread.
    int32_t ReadDigits(bool negative);
    // Skips blanks; true, and consumed, when "INF" in any case comes next.
    bool ReadInf();
    // "INF" gives the type's largest value, "-INF" its smallest.
    int32_t ReadLongOrInf();
    int16_t ReadShortOrInf();
};
