#pragma once
// XParser reads the game's hand-written text tables (transition tables, question and answer
// ids, problem and rule tables): tokens, characters, keywords, delimited strings, booleans and
// integers, from a scanner that knows what is blank.
//
// Every read skips blanks first. Anything unexpected (a syntax error, a bad or overflowing
// number, a missing keyword, the text ending too soon) throws XParserException with the line
// where the parser stood; the position stays where the error was found. The parser catches
// nothing itself: its callers decide what a bad table means.
//
//   XParser parser(XTextHandle("count 12\r\nname |Ann Lee|"));
//   parser.MatchString(XString("count"), true);   // true
//   int32_t n = parser.ReadLong();                // 12
//   XString word = parser.ReadToken(XAlphaFilter(), true);   // "name"
//   XString name = parser.ReadDelimited('|', false);         // "Ann Lee"

#include "framework/core/XCharFilter.h"
#include "framework/core/XIntegerParser.h"
#include "framework/core/XScanner.h"
#include "framework/core/XString.h"
#include "framework/core/XTextHandle.h"

#include <cstdint>
#include <memory>

class XParser {
public:
    // A blank-skipping scanner (no comments) over the text and a plain integer parser.
    explicit XParser(const XTextHandle &text);
    // Takes both; with no integer parser, a plain one is made.
    explicit XParser(XScanner *scanner, XIntegerParser *integers = nullptr);
    virtual ~XParser();
    XParser(const XParser &) = delete;
    XParser &operator=(const XParser &) = delete;

    virtual int16_t ReadShort();
    virtual int32_t ReadLong();
    // Throws XParserException for the current position.
    virtual void Error();

    // Skips blanks; whether the text is used up.
    bool AtEnd();
    // The next non-blank byte, lower-cased when asked.
    char ReadChar(bool lower = false);
    // The run of bytes the filter accepts (at least one), lower-cased when asked.
    XString ReadToken(const XCharFilter &filter, bool lower = false);
    // The bytes between the delimiter and its next occurrence (no escapes).
    XString ReadDelimited(char delimiter, bool lower = false);
    // "true" or "false" in any case.
    bool ReadBool();
    // Consumes `c` (compared upper-cased when `anyCase`) when it comes next.
    bool MatchChar(char c, bool anyCase = false);
    bool MatchString(const XString &text, bool anyCase = false);
    // Consumes up to and including the next `c`.
    void SkipTo(char c);
    // Advances until MatchString succeeds.
    void SkipToString(const XString &text, bool anyCase = false);

    XScanner &GetScanner() const { return *scanner_; }
    XIntegerParser &GetIntegerParser() const { return *integers_; }

private:
    [[noreturn]] void Fail();

    std::unique_ptr<XScanner> scanner_;
    std::unique_ptr<XIntegerParser> integers_;
};
