/*
 * Looks a font up by id among the fonts already made, then among the ids that failed before, and
 * only then reads a new one. A null defaultFont_ tells the failure paths that there is nothing to
 * fall back on. The colour helpers at the end use the same lookup, so they may load a font too.
 */
#include "text/CTextFontList.h"

#include "platform/Exceptions.h"
#include "text/CTextFont.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {
CTextFontList *gCurrentList = nullptr;
}

CTextFontList::CTextFontList(XAnimationLayer *layer, int32_t defaultFontId)
    : defaultFontId_(defaultFontId), layer_(layer) {
    // defaultFont_ is still null during this call, so a failure is rethrown and ends the
    // construction.
    defaultFont_ = GetFont(defaultFontId);
}

CTextFontList::~CTextFontList() {
    if (gCurrentList == this) {
        gCurrentList = nullptr;
    }
    Clear();
}

CTextFont *CTextFontList::GetFont(int32_t id) {
    if (CLink *found = FindByKey(id)) {
        return static_cast<CTextFont *>(found);
    }
    if (defaultFont_ != nullptr &&
        std::find(failedIds_.begin(), failedIds_.end(), id) != failedIds_.end()) {
        return defaultFont_;
    }
    try {
        auto font = std::make_unique<CTextFont>(id, static_cast<int16_t>(1), nullptr);
        // The font joins the list before release(), so if Add throws, the unique_ptr still deletes
        // it.
        Add(font.get(), 1);
        return font.release();
    } catch (const CResourceException &) {
        if (defaultFont_ == nullptr) {
            throw;
        }
    } catch (const std::bad_alloc &) {
        if (defaultFont_ == nullptr) {
            throw;
        }
    }
    failedIds_.push_back(id);
    return defaultFont_;
}

CTextFont *CTextFontList::GetFontByName(const CTextBuffer &name) const {
    return static_cast<CTextFont *>(FindByName(name));
}

CTextFontList *CTextFontList::GetCurrent() {
    return gCurrentList;
}

void CTextFontList::SetCurrent(CTextFontList *list) {
    gCurrentList = list;
}

// The font's colour-map helpers find their font by id in the current list, so they live here.
void CTextFont::CopyCharMap(int32_t fontId, CTextCharMap &out, uint8_t color) {
    CopyInkColors(fontId, out);
    // Filled apart, so that out keeps its keys while the loop reads them.
    CTextCharMap recoloured;
    for (int32_t i = 0; i < out.GetCount(); ++i) {
        recoloured.Set(out.GetKeyAt(i), color);
    }
    out.Assign(recoloured);
}

void CTextFont::CopyInkColors(int32_t fontId, CTextCharMap &out) {
    out.Clear();
    if (CTextFontList *list = CTextFontList::GetCurrent()) {
        list->GetFont(fontId)->GetInkColors(out);
    }
}
