/*
 * Holds one string and its text style, draws them across the pane's local bounds and moves them to
 * and from streams. The string is given directly, looked up in the program's string table, or read
 * from a stream after the pane's own fields. The stock creators let the object registry build such
 * panes by class code.
 */
#include "framework/controls/XStaticText.h"

#include "framework/controls/XPixPane.h"
#include "framework/core/MProgramResources.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/media/XDrawer.h"

#include <new>

namespace {

// FindString returns null for an unknown id, which becomes an empty text here.
XString ProgramString(uint32_t id) {
    const char *text = GetProgramResources().FindString(id);
    return XString(text != nullptr ? text : "");
}

} // namespace

XStaticText::XStaticText(uint32_t id, XPane *parent, const XRect &bounds, const XString &text,
                         const XTextSpec &style)
    : XBasicPane(id, parent, bounds), text_(text), textStyle_(style) {}

XStaticText::XStaticText(uint32_t id, XPane *parent, const XRect &bounds, uint32_t stringId,
                         const XTextSpec &style)
    : XStaticText(id, parent, bounds, ProgramString(stringId), style) {}

XStaticText::XStaticText(XInStream *stream) : XBasicPane(stream) {
    if (stream != nullptr) {
        ReadTextFields(*stream);
    }
}

XStaticText::~XStaticText() = default;

void XStaticText::ReadTextFields(XInStream &stream) {
    // Read into a local and stored last, so that a read that throws leaves the old text and style
    // together.
    XString text;
    stream.ReadString(text);
    textStyle_ = ReadTextSpec(stream);
    text_ = text;
}

void XStaticText::ReadFrom(XInStream &stream) {
    XBasicPane::ReadFrom(stream);
    ReadTextFields(stream);
}

void XStaticText::WriteTo(XOutStream &stream) const {
    XBasicPane::WriteTo(stream);
    stream.WriteString(text_);
    WriteTextSpec(stream, textStyle_);
}

uint32_t XStaticText::GetClassCode() const {
    return MakeFourCharCode("STxt");
}

void XStaticText::DrawContent(XDrawer &drawer, const XRect *) {
    drawer.DrawText(text_.CStr(), GetLocalBounds(), textStyle_);
}

// Without redraw the new text is stored, but the caller has to see to the damage.
void XStaticText::SetText(const XString &text, bool redraw) {
    if (text == text_) {
        return;
    }
    text_ = text;
    if (redraw) {
        Invalidate(1);
    }
}

void XStaticText::InstallStockClasses() {
    StatTxtClassCreatorFunctor::Install();
    PixPaneClassCreatorFunctor::Install();
}

std::unique_ptr<XStreamable> StatTxtClassCreatorFunctor::Create(XInStream *stream) {
    // Only a failed allocation turns into null; a stream error thrown while reading passes
    // through.
    try {
        return std::make_unique<XStaticText>(stream);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void StatTxtClassCreatorFunctor::Install() {
    XReanimator::SetStandardCreator(MakeFourCharCode("STxt"), [] {
        return std::unique_ptr<ClassCreatorFunctor>(new StatTxtClassCreatorFunctor);
    });
}
