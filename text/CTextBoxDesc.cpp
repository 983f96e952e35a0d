/*
 * Writes a text box description as a row of blank-separated items and reads it back. WriteDesc and
 * ReadDesc go through the fields in the same fixed order, and the items carry no names, so a field
 * added, dropped or moved in one must change in the other too. ItemReader moves the caller's
 * position along as it reads, so afterwards it stands behind the items taken.
 */
#include "text/CTextBoxDesc.h"

#include "text/CTextLayerPane.h"
#include "text/CTextScanner.h"
#include "text/EmbedWrite.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kPanesDefaultFont = 900012;

int32_t DefaultFontId() {
    // Without a current pane there is none to ask, so the constant stands in.
    CTextLayerPane *pane = GetCurrentPane();
    return pane != nullptr ? pane->GetDefaultFontId() : kPanesDefaultFont;
}

void Item(std::string &out, long value) {
    out += std::to_string(value);
    out += ' ';
}

void ItemRect(std::string &out, const XRect &r) {
    Item(out, r.left);
    Item(out, r.top);
    Item(out, r.right);
    Item(out, r.bottom);
}

// Reads the items of the text form one blank-separated token at a time; an empty or missing
// item reads as 0.
class ItemReader {
public:
    ItemReader(CTextBuffer &text, int32_t &position)
        : text_(text), scanner_(&text, nullptr, 0), position_(position) {}

    CTextBuffer Token() {
        CTextBuffer token;
        // At the end of the text the token stays empty and the position stays put, so every item
        // still to come reads as 0.
        if (position_ < text_.GetLength()) {
            scanner_.ReadToken(position_, token, ' ', 1, 1);
        }
        return token;
    }
    long Number() { return Parse(Token()); }
    int32_t Long() { return static_cast<int32_t>(Number()); }
    int16_t Short() { return static_cast<int16_t>(Number()); }
    XRect Rect() {
        XRect r;
        // One statement for each side fixes the reading order, which must match ItemRect.
        r.left = Long();
        r.top = Long();
        r.right = Long();
        r.bottom = Long();
        return r;
    }
    // The braced text, when the next item is one.
    void Braced(CTextBuffer &out) {
        // Anything but an opening brace leaves both the position and the output alone, so the item
        // is still there for the next read.
        if (text_.GetAt(position_) == '{') {
            scanner_.ReadEmbedSection(position_, out, nullptr);
        }
    }
    // A number, or the byte of an item that is one non-digit character.
    uint8_t Byte() {
        const CTextBuffer token = Token();
        // So "a" gives 97, its character code, while "7" gives 7 and "12" gives 12.
        if (token.GetLength() == 1 && (token.GetAt(0) < '0' || token.GetAt(0) > '9')) {
            return static_cast<uint8_t>(token.GetAt(0));
        }
        return static_cast<uint8_t>(Parse(token));
    }

private:
    // The token is copied by its length into a string because strtol needs a terminating zero. It
    // stops at the first character that does not fit, so "12x" gives 12 and an empty token 0.
    static long Parse(const CTextBuffer &token) {
        return std::strtol(
            std::string(token.GetChars(), static_cast<size_t>(token.GetLength())).c_str(), nullptr,
            10);
    }

    CTextBuffer &text_;
    CTextScanner scanner_;
    int32_t &position_;
};

} // namespace

CTextBoxDesc::CTextBoxDesc() : fontId(DefaultFontId()) {}

// The defaults are set first, but ReadDesc then assigns every field it reads, so a missing font
// item leaves 0 and not the default font.
CTextBoxDesc::CTextBoxDesc(const CTextBuffer &markup, int32_t &at) : CTextBoxDesc() {
    ReadDesc(markup, at);
}

void CTextBoxDesc::WriteDesc(CTextBuffer &out) const {
    std::string items;
    Item(items, position.x);
    Item(items, position.y);
    out += items.c_str();
    EmbedWrite().WriteField(text, out);
    // Emptied so that the position, already written ahead of the text, is not written twice.
    items.clear();
    Item(items, fontId);
    Item(items, wrapWidth);
    ItemRect(items, bounds);
    Item(items, alignment);
    ItemRect(items, textRect);
    ItemRect(items, insets);
    Item(items, editable);
    Item(items, frameColour);
    Item(items, frameThickness);
    Item(items, backgroundSpriteId);
    Item(items, backgroundOffset.x);
    Item(items, backgroundOffset.y);
    Item(items, lineSpacing);
    Item(items, charSpacing);
    Item(items, backgroundColour);
    Item(items, finalValue);
    out += items.c_str();
}

void CTextBoxDesc::ReadDesc(const CTextBuffer &markup, int32_t &at) {
    // The reader needs a buffer it may change, and the markup is const.
    CTextBuffer copy(markup);
    ItemReader read(copy, at);
    position.x = read.Long();
    position.y = read.Long();
    // Braced leaves its output alone when no brace follows, so the old text is cleared first.
    text = "";
    read.Braced(text);
    fontId = read.Long();
    wrapWidth = read.Short();
    bounds = read.Rect();
    alignment = read.Byte();
    textRect = read.Rect();
    insets = read.Rect();
    editable = read.Long();
    frameColour = read.Short();
    frameThickness = read.Short();
    backgroundSpriteId = read.Long();
    backgroundOffset.x = read.Long();
    backgroundOffset.y = read.Long();
    lineSpacing = read.Short();
    charSpacing = read.Short();
    backgroundColour = read.Short();
    finalValue = read.Long();
    // The character map has no item in the written form, so one left from earlier use is dropped.
    charMap.Clear();
}
