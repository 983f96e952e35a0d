/*
 * Moves a position through a text, past blanks and, in XCScanner, comments. SkipBlanks settles the
 * blank table once, then hands over to the virtual SkipWhite, which stops at the end or at the
 * first byte it cannot skip.
 */
#include "framework/core/XScanner.h"

namespace {

bool IsLineBreak(const XTextHandle &text, int32_t index) {
    const char c = text.GetChar(index);
    // In a CR LF pair only the CR counts, so the pair is one break.
    return c == '\r' || (c == '\n' && (index == 0 || text.GetChar(index - 1) != '\r'));
}

} // namespace

XScanner::XScanner(const XTextHandle &text) : text_(text) {
    // Starting at 1 makes the first SkipBlanks ask IsSpace about every byte; zero entries are
    // passed over there.
    for (int32_t &entry : blank_) {
        entry = 1;
    }
}

void XScanner::SetText(const XTextHandle &text) {
    text_ = text;
    position_ = 0;
}

bool XScanner::IsSpace(unsigned char c) const {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void XScanner::SkipWhite() {
    while (!AtEnd() && IsBlank(static_cast<unsigned char>(Peek()))) {
        Advance(1);
    }
}

void XScanner::SkipBlanks() {
    if (!tableBuilt_) {
        for (int c = 0; c < 256; ++c) {
            if (blank_[c] != 0) {
                blank_[c] = IsSpace(static_cast<unsigned char>(c)) ? 1 : 0;
            }
        }
        tableBuilt_ = true;
    }
    SkipWhite();
}

int32_t XScanner::CountLines() const {
    // An empty text gives -1, so the loop never runs.
    const int32_t last = position_ < text_.GetLength() ? position_ : text_.GetLength() - 1;
    int32_t lines = 0;
    for (int32_t index = 0; index <= last; ++index) {
        if (IsLineBreak(text_, index)) {
            ++lines;
        }
    }
    return lines;
}

void XCScanner::SkipWhite() {
    while (!AtEnd()) {
        const char c = Peek();
        if (IsBlank(static_cast<unsigned char>(c))) {
            XScanner::SkipWhite();
        } else if (c == '/' && Peek(1) == '*') {
            Advance(2);
            while (!AtEnd() && !(Peek() == '*' && Peek(1) == '/')) {
                Advance(1);
            }
            if (!AtEnd()) {
                Advance(2);
            }
        } else if (c == '/' && Peek(1) == '/') {
            Advance(2);
            while (!AtEnd()) {
                // Tested before Advance, while the position is still on the byte; after CR LF, the
                // LF is left for the next round.
                const bool lineBreak = IsLineBreak(GetText(), GetPosition());
                Advance(1);
                if (lineBreak) {
                    break;
                }
            }
        } else {
            break;
        }
    }
}
