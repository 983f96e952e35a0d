#pragma once
// XStaticText: a passive pane that shows one text in a text style inside its bounds. It has no
// value, no enabled flag and no mouse handling of its own, and it is never opaque: what lies
// behind it shows around and between the characters. Pane layouts read it from streams.
//
// Stream form, after the pane's: the text (a string), then the text style (its font, the
// format and reserved words, the colour).

#include "framework/core/XReanimator.h"
#include "framework/core/XString.h"
#include "framework/display/XBasicPane.h"
#include "framework/media/XFontSpec.h"

#include <cstdint>

class XStaticText : public XBasicPane {
public:
    XStaticText(uint32_t id, XPane *parent, const XRect &bounds, const XString &text,
                const XTextSpec &style);
    // The text is string `stringId` of the program's string table (empty when it has none).
    XStaticText(uint32_t id, XPane *parent, const XRect &bounds, uint32_t stringId,
                const XTextSpec &style);
    explicit XStaticText(XInStream *stream);
    ~XStaticText() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    void DrawContent(XDrawer &drawer, const XRect *rect) override;
    // Nothing when the text is the one shown; with redraw the pane is damaged.
    virtual void SetText(const XString &text, bool redraw);

    const XString &GetText() const { return text_; }
    const XTextSpec &GetTextStyle() const { return textStyle_; }

    // Installs the creators of 'STxt' and 'PxPn' with the object registry.
    static void InstallStockClasses();

private:
    void ReadTextFields(XInStream &stream);

    XString text_;
    XTextSpec textStyle_;
};

// Makes an XStaticText from a stream under 'STxt'.
class StatTxtClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
