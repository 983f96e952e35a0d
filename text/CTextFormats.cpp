/*
 * Creates each format list on its first Get call, while FindStyleRun only looks and leaves a
 * missing list unmade.
 */
#include "text/CTextFormats.h"

#include "text/CTextCharMap.h"

CTextBoxFormats::~CTextBoxFormats() {
    if (styleRuns_) {
        // The runs hold plain pointers, so their maps are deleted while the array still exists;
        // two runs must not share one.
        for (int32_t i = 0; i < styleRuns_->GetCount(); ++i) {
            delete styleRuns_->ElementAt(i)->charMap;
        }
    }
}

CTextStyleRunArray &CTextBoxFormats::GetStyleRuns() {
    if (!styleRuns_) {
        styleRuns_ = std::make_unique<CTextStyleRunArray>();
    }
    return *styleRuns_;
}

CTextParagraphArray &CTextBoxFormats::GetParagraphs() {
    if (!paragraphs_) {
        paragraphs_ = std::make_unique<CTextParagraphArray>();
    }
    return *paragraphs_;
}

CTextTabStopArray &CTextBoxFormats::GetTabStops() {
    if (!tabStops_) {
        tabStops_ = std::make_unique<CTextTabStopArray>();
    }
    return *tabStops_;
}

const CTextStyleRun *CTextBoxFormats::FindStyleRun(int32_t index) const {
    if (styleRuns_) {
        for (int32_t i = 0; i < styleRuns_->GetCount(); ++i) {
            const CTextStyleRun &run = *styleRuns_->ElementAt(i);
            // A run with first 10 and length 5 holds 10 to 14; where runs overlap, the earlier in
            // the list wins.
            if (run.Holds(index)) {
                return &run;
            }
        }
    }
    return nullptr;
}
