#pragma once
// The records of a text box's format lists, read from the text's directives: style runs (a font
// for a range of characters; it changes only the heights of lines) and paragraph records (kept
// with the box, never interpreted). The lists are handle-backed arrays made on first use.

#include "framework/core/XHandleArray.h"
#include "text/CTextTabStop.h"

#include <cstdint>
#include <memory>

class CTextCharMap;

struct CTextStyleRun {
    static constexpr int32_t kDefaultFontId = 900012;

    int32_t first = 0;
    int32_t length = 0;
    int32_t fontId = kDefaultFontId;
    // Carried, not interpreted.
    int16_t valueA = 0;
    int16_t valueB = 0;
    // Owned by the box that holds the run; null by default.
    CTextCharMap *charMap = nullptr;

    bool Holds(int32_t index) const {
        return index >= first && static_cast<int64_t>(index) < int64_t{first} + length;
    }
};

struct CTextParagraph {
    static constexpr int16_t kDefaultValue = 26228;

    int16_t value = kDefaultValue;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

using CTextStyleRunArray = XHandleArray<CTextStyleRun>;
using CTextParagraphArray = XHandleArray<CTextParagraph>;
using CTextTabStopArray = XHandleArray<CTextTabStop>;

// A box's three format lists and its default tab width. The lists are made on first use; a box
// without directives never makes them. The style runs' character maps belong to the lists.
class CTextBoxFormats {
public:
    static constexpr int16_t kDefaultTabWidth = 20;

    CTextBoxFormats() = default;
    ~CTextBoxFormats();
    CTextBoxFormats(const CTextBoxFormats &) = delete;
    CTextBoxFormats &operator=(const CTextBoxFormats &) = delete;

    CTextStyleRunArray &GetStyleRuns();
    CTextParagraphArray &GetParagraphs();
    CTextTabStopArray &GetTabStops();
    // The lists as they stand: null until made.
    const CTextStyleRunArray *FindStyleRuns() const { return styleRuns_.get(); }
    const CTextTabStopArray *FindTabStops() const { return tabStops_.get(); }
    bool HasStyleRuns() const { return styleRuns_ && styleRuns_->GetCount() > 0; }
    // The first run holding the character, or none.
    const CTextStyleRun *FindStyleRun(int32_t index) const;

    int16_t GetDefaultTabWidth() const { return defaultTabWidth_; }
    void SetDefaultTabWidth(int16_t width) { defaultTabWidth_ = width; }

private:
    std::unique_ptr<CTextStyleRunArray> styleRuns_;
    std::unique_ptr<CTextParagraphArray> paragraphs_;
    std::unique_ptr<CTextTabStopArray> tabStops_;
    int16_t defaultTabWidth_ = kDefaultTabWidth;
};
