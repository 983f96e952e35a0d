#pragma once
// XStringListBox: a list box of strings. Each row is one line of text in the box's text style,
// cut at the end to the row's width; a selected row's text takes the selected text colour while
// the box is the current target. Rows are as high as the style's font.
//
// Type-ahead: printable keys (below 128) less than 333 ms apart build an upper-case prefix, and
// the first item that, upper-cased and cut to the prefix's length, is not below it gets
// selected (the last item when none is): the walk assumes the items are in order.
//
// Stream form 'StLb' (version 2), after the list box's: type-ahead, the text style, and the
// number of visible rows (written, skipped when read). A box read from a stream has the default
// colours and gets its scroll bar linked (or made) at once.

#include "framework/controls/XListBox.h"
#include "framework/core/XString.h"
#include "framework/media/XFontSpec.h"

#include <cstdint>

class XStringListBox : public XListBox<XString> {
public:
    XStringListBox(uint32_t id, XPane *parent, const XRect &bounds, const XRGBColor &hiliteColor,
                   const XRGBColor &selectedTextColor, bool typeAhead, bool multiple,
                   const XTextSpec &style, bool wantsScrollBar);
    XStringListBox(uint32_t id, XPane *parent, const XRect &bounds, bool typeAhead, bool multiple,
                   const XTextSpec &style, bool wantsScrollBar);
    explicit XStringListBox(XInStream *stream);
    ~XStringListBox() override;

    void ReadFrom(XInStream &stream) override;
    void WriteTo(XOutStream &stream) const override;
    uint32_t GetClassCode() const override;

    int HandleKeyDown(XEvent *event) override;
    void DrawItem(XDrawer &drawer, const XRect &rect, const XString &item,
                  int32_t selected) override;
    virtual void SelectByPrefix(const XString &prefix);

    bool IsTypeAhead() const { return typeAhead_ != 0; }
    const XString &GetPrefix() const { return prefix_; }
    const XTextSpec &GetTextSpec() const { return textSpec_; }
    XRGBColor GetSelectedTextColor() const { return selectedTextColor_; }

    static void InstallStockClasses();

private:
    void ReadStringListFields(XInStream &stream);
    void SetTextSpec(const XTextSpec &style);

    int32_t typeAhead_ = 0;
    XString prefix_;
    uint32_t lastKeyTime_ = 0;
    XTextSpec textSpec_;
    XRGBColor selectedTextColor_;
};

// Makes an XStringListBox from a stream under 'StLb' and links its scroll bar.
class StrListBoxClassCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override;
    static void Install();
};
