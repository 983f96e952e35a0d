#pragma once
// CTextFontList: a pane's fonts, made on first use and kept, one per id, until the list goes.
// The default font is made with the list; a list whose default font cannot be read cannot be
// made. Any other font whose glyph sheet is missing is reported once and then answered with the
// default font, so one bad font costs its text's looks, not the whole pane.
//
// One list at a time is the current one (the open pane's): the font operations that take a
// font id look there.

#include "text/CLinkList.h"

#include <cstdint>
#include <vector>

class CTextFont;
class CTextBuffer;
class XAnimationLayer;

class CTextFontList : public CLinkList {
public:
    static constexpr int32_t kDefaultFontId = 900012;

    CTextFontList(XAnimationLayer *layer, int32_t defaultFontId);
    ~CTextFontList() override;

    // The font with the id: the cached one, else a new one (spacing 1, no destination); the
    // default font when the new one cannot be made.
    CTextFont *GetFont(int32_t id);
    // The first font whose name equals the text exactly, or null.
    CTextFont *GetFontByName(const CTextBuffer &name) const;
    CTextFont *GetDefaultFont() const { return defaultFont_; }
    int32_t GetDefaultFontId() const { return defaultFontId_; }
    XAnimationLayer *GetLayer() const { return layer_; }

    static CTextFontList *GetCurrent();
    // A list that is deleted while current stops being current.
    static void SetCurrent(CTextFontList *list);

private:
    CTextFont *defaultFont_ = nullptr;
    int32_t defaultFontId_;
    XAnimationLayer *layer_;
    // Ids whose fonts could not be made; they answer the default font without a new report.
    std::vector<int32_t> failedIds_;
};
