#pragma once
// The character scanners of the text parser: a text, a position in it, and what counts as
// blank.
//
// XScanner skips blanks only; XCScanner also skips comments, /* block */ and // line. Which
// bytes are blank is decided once per scanner, at the first SkipBlanks, by asking IsSpace of
// every byte value (so a subclass's rule is used), and kept in a table.
//
// Lines end at a carriage return; a line feed that no carriage return comes before ends a line
// too, so a table written with bare line feeds counts and comments its lines as one written
// with carriage returns and line feeds does.

#include "framework/core/XTextHandle.h"

#include <cstdint>

class XScanner {
public:
    explicit XScanner(const XTextHandle &text);
    virtual ~XScanner() = default;
    XScanner(const XScanner &) = delete;
    XScanner &operator=(const XScanner &) = delete;

    // Replaces the text and goes back to its start; the blank table stays.
    virtual void SetText(const XTextHandle &text);
    // Whether the byte is blank: space, tab, line feed, vertical tab, form feed, carriage
    // return.
    virtual bool IsSpace(unsigned char c) const;
    // Advances over blanks (and, in subclasses, whatever else they skip).
    virtual void SkipWhite();

    // Builds the blank table on first use, then SkipWhite.
    void SkipBlanks();
    // The byte at the position + offset, or 0 outside the text.
    char Peek(int32_t offset = 0) const { return text_.GetChar(position_ + offset); }
    void Advance(int32_t count) { position_ += count; }
    bool AtEnd() const { return position_ >= text_.GetLength(); }
    // The line of the position: the line breaks from the start of the text up to and including
    // the position (clipped to the last byte), so the first line is line 0.
    int32_t CountLines() const;

    int32_t GetPosition() const { return position_; }
    void SetPosition(int32_t position) { position_ = position; }
    const XTextHandle &GetText() const { return text_; }

protected:
    bool IsBlank(unsigned char c) const { return blank_[c] != 0; }

private:
    XTextHandle text_;
    int32_t position_ = 0;
    int32_t blank_[256];
    bool tableBuilt_ = false;
};

// A scanner that also skips comments; they do not nest, and an unclosed block comment runs to
// the end of the text.
class XCScanner : public XScanner {
public:
    using XScanner::XScanner;

    void SkipWhite() override;
};
