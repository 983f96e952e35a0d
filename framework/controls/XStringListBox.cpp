/*
 * Adds text rows and type-ahead to the generic list box. SetTextSpec ties the row height to the
 * font, and both the constructors and the stream reader go through it. A typed key passes from
 * HandleKeyDown, which grows or restarts the prefix, to SelectByPrefix, which finds, selects and
 * scrolls to a row. Keys that are not type-ahead fall through to the base class.
 */
#include "framework/controls/XStringListBox.h"

#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XDrawer.h"

#include <new>

namespace {

// The space character; control characters below it are left to the base class.
constexpr int32_t kFirstTypedChar = 32;

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

int16_t FontHeight(const XFontSpec &font) {
    return static_cast<int16_t>(font.GetFont()->GetTextMetrics().height);
}

} // namespace

XStringListBox::XStringListBox(uint32_t id, XPane *parent, const XRect &bounds,
                               const XRGBColor &hiliteColor, const XRGBColor &selectedTextColor,
                               bool typeAhead, bool multiple, const XTextSpec &style,
                               bool wantsScrollBar)
    : XListBox<XString>(id, parent, bounds, hiliteColor, multiple, wantsScrollBar),
      typeAhead_(typeAhead ? 1 : 0), selectedTextColor_(selectedTextColor) {
    SetTextSpec(style);
}

XStringListBox::XStringListBox(uint32_t id, XPane *parent, const XRect &bounds, bool typeAhead,
                               bool multiple, const XTextSpec &style, bool wantsScrollBar)
    : XStringListBox(id, parent, bounds, GetHighlightColor(), GetHighlightTextColor(), typeAhead,
                     multiple, style, wantsScrollBar) {}

XStringListBox::XStringListBox(XInStream *stream)
    : XListBox<XString>(stream), selectedTextColor_(GetHighlightTextColor()) {
    if (stream != nullptr) {
        ReadStringListFields(*stream);
    }
}

XStringListBox::~XStringListBox() = default;

void XStringListBox::SetTextSpec(const XTextSpec &style) {
    // The style is rebuilt with 1 as its reserved word, whatever the caller's style held. The row
    // height must change along with the font, or the rows would no longer fit their text.
    textSpec_ = XTextSpec(style.GetFont(), style.GetColor(), style.GetFormat(), 1);
    rowHeight_ = FontHeight(textSpec_.GetFont());
}

void XStringListBox::ReadStringListFields(XInStream &stream) {
    typeAhead_ = stream.ReadBool() ? 1 : 0;
    XTextSpec style = ReadTextSpec(stream);
    // Still has to be consumed, so that the stream stands at whatever follows the box.
    stream.ReadLong(); // the visible rows follow from the bounds and the font
    SetTextSpec(style);
}

void XStringListBox::ReadFrom(XInStream &stream) {
    XListBox<XString>::ReadFrom(stream);
    ReadStringListFields(stream);
}

void XStringListBox::WriteTo(XOutStream &stream) const {
    XListBox<XString>::WriteTo(stream);
    stream.WriteBool(typeAhead_ != 0);
    WriteTextSpec(stream, textSpec_);
    stream.WriteLong(VisibleRows());
}

uint32_t XStringListBox::GetClassCode() const {
    return MakeFourCharCode("StLb");
}

void XStringListBox::DrawItem(XDrawer &drawer, const XRect &rect, const XString &item,
                              int32_t selected) {
    const XString fitted = textSpec_.GetFont().FitText(item, rect.Width(), XFontSpec::kFitCut);
    if (selected != 0 && IsCurrentTarget()) {
        const XTextSpec style(textSpec_.GetFont(), selectedTextColor_, textSpec_.GetFormat(),
                              textSpec_.GetReserved());
        drawer.DrawText(fitted.CStr(), rect, style);
    } else {
        drawer.DrawText(fitted.CStr(), rect, textSpec_);
    }
}

int XStringListBox::HandleKeyDown(XEvent *event) {
    // As a signed char, a code of 128 or more turns negative (233 becomes -23), so the single test
    // below also sends those to the base class.
    const auto typed = static_cast<signed char>(event->GetChar());
    if (typed < kFirstTypedChar || items_.empty() || typeAhead_ == 0) {
        return XListBox<XString>::HandleKeyDown(event);
    }
    // The subtraction is unsigned, so it survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 the
    // difference is 32.
    if (static_cast<int32_t>(event->when - lastKeyTime_) >=
        static_cast<int32_t>(XGetDoubleClickTime())) {
        prefix_ = XString();
    }
    prefix_ += UpperAscii(static_cast<char>(typed));
    SelectByPrefix(prefix_);
    lastKeyTime_ = event->when;
    return 1;
}

// Expects the prefix in upper case, since only the items are converted here. With the items Apple,
// Bear and Cat, "BE" stops at Bear, while "BZ" passes Bear and stops at Cat, the first one not
// below it. HandleKeyDown turns an empty list away beforehand; for one, the starting value of
// found would be -1.
void XStringListBox::SelectByPrefix(const XString &prefix) {
    int32_t found = GetItemCount() - 1;
    for (int32_t i = 0; i < GetItemCount(); ++i) {
        const XString &text = GetItem(i);
        XString head;
        // Stops at the shorter of the two lengths, so an item shorter than the prefix is compared
        // whole.
        for (uint32_t c = 0; c < text.GetLength() && c < prefix.GetLength(); ++c) {
            head += UpperAscii(text[c]);
        }
        if (head.Compare(prefix) >= 0) {
            found = i;
            break;
        }
    }
    SelectOnly(found, true);
    ScrollToRow(found);
}

void XStringListBox::InstallStockClasses() {
    StrListBoxClassCreatorFunctor::Install();
}

std::unique_ptr<XStreamable> StrListBoxClassCreatorFunctor::Create(XInStream *stream) {
    try {
        auto box = std::make_unique<XStringListBox>(stream);
        // Runs on the finished object; should it run out of memory, the unique_ptr destroys the
        // box and the result is null.
        box->CreateScrollBar();
        return box;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void StrListBoxClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("StLb"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new StrListBoxClassCreatorFunctor);
    });
}
