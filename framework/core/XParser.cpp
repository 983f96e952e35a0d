/*
 * Reads text by peeking at one scanner and advancing it, with the integer parser working on that
 * same scanner so numbers and words can be mixed in any order. The Match methods answer false when
 * the text differs and leave the position after any blanks, so a caller can try one alternative
 * after another. The Read and Skip methods demand what they look for and end in Fail when it is
 * absent.
 */
#include "framework/core/XParser.h"

#include "framework/core/XParserException.h"

namespace {

// Changes the ASCII letters A to Z and passes other bytes through, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameChar(char a, char b, bool anyCase) {
    return anyCase ? Upper(a) == Upper(b) : a == b;
}

} // namespace

XParser::XParser(const XTextHandle &text)
    : scanner_(std::make_unique<XScanner>(text)),
      integers_(std::make_unique<XIntegerParser>(scanner_.get())) {}

// Takes ownership of both pointers, so the caller must not delete them.
XParser::XParser(XScanner *scanner, XIntegerParser *integers)
    : scanner_(scanner), integers_(integers != nullptr ? integers : new XIntegerParser(scanner)) {
    // An integer parser passed in may be tied to another scanner; both must move the same
    // position.
    integers_->SetScanner(scanner);
}

XParser::~XParser() = default;

int16_t XParser::ReadShort() {
    return integers_->ReadShort();
}

int32_t XParser::ReadLong() {
    return integers_->ReadLong();
}

void XParser::Error() {
    throw XParserException(scanner_->CountLines());
}

void XParser::Fail() {
    // A subclass's Error may add to the report, but a read that failed must not go on.
    Error();
    throw XParserException(scanner_->CountLines());
}

bool XParser::AtEnd() {
    scanner_->SkipBlanks();
    return scanner_->AtEnd();
}

char XParser::ReadChar(bool lower) {
    if (AtEnd()) {
        Fail();
    }
    const char c = scanner_->Peek();
    scanner_->Advance(1);
    return lower ? Lower(c) : c;
}

XString XParser::ReadToken(const XCharFilter &filter, bool lower) {
    XString token;
    scanner_->SkipBlanks();
    try {
        while (!scanner_->AtEnd() && filter.Accept(scanner_->Peek())) {
            const char c = scanner_->Peek();
            token += lower ? Lower(c) : c;
            scanner_->Advance(1);
        }
    } catch (const XParserException &) {
        // Caught ahead of its base class so that the line it already carries survives; other
        // framework exceptions become a parse failure at the current position.
        throw;
    } catch (const CException &) {
        Fail();
    }
    if (token.IsEmpty()) {
        Fail();
    }
    return token;
}

XString XParser::ReadDelimited(char delimiter, bool lower) {
    scanner_->SkipBlanks();
    if (scanner_->AtEnd() || scanner_->Peek() != delimiter) {
        Fail();
    }
    scanner_->Advance(1);
    XString text;
    try {
        while (!scanner_->AtEnd() && scanner_->Peek() != delimiter) {
            const char c = scanner_->Peek();
            text += lower ? Lower(c) : c;
            scanner_->Advance(1);
        }
    } catch (const XParserException &) {
        throw;
    } catch (const CException &) {
        Fail();
    }
    // The loop also stops when the text runs out, which means the closing delimiter is missing:
    // "|Ann" fails, while "||" gives an empty string.
    if (scanner_->AtEnd()) {
        Fail();
    }
    scanner_->Advance(1);
    return text;
}

bool XParser::ReadBool() {
    if (MatchString(XString("true"), true)) {
        return true;
    }
    if (MatchString(XString("false"), true)) {
        return false;
    }
    Fail();
}

bool XParser::MatchChar(char c, bool anyCase) {
    scanner_->SkipBlanks();
    if (!scanner_->AtEnd() && SameChar(scanner_->Peek(), c, anyCase)) {
        scanner_->Advance(1);
        return true;
    }
    return false;
}

bool XParser::MatchString(const XString &text, bool anyCase) {
    scanner_->SkipBlanks();
    const int32_t length = static_cast<int32_t>(text.GetLength());
    // Checked before peeking ahead, so the loop stays within the text.
    if (scanner_->GetPosition() + length > scanner_->GetText().GetLength()) {
        return false;
    }
    for (int32_t i = 0; i < length; ++i) {
        if (!SameChar(scanner_->Peek(i), text[static_cast<uint32_t>(i)], anyCase)) {
            return false;
        }
    }
    // Consumed only after a full match, which lets ReadBool try "false" after "true" has failed.
    scanner_->Advance(length);
    return true;
}

// Does not skip blanks, so `c` may itself be a blank such as a line end.
void XParser::SkipTo(char c) {
    while (!scanner_->AtEnd()) {
        const char here = scanner_->Peek();
        scanner_->Advance(1);
        if (here == c) {
            return;
        }
    }
    Fail();
}

void XParser::SkipToString(const XString &text, bool anyCase) {
    while (!MatchString(text, anyCase)) {
        if (scanner_->AtEnd()) {
            Fail();
        }
        scanner_->Advance(1);
    }
}
