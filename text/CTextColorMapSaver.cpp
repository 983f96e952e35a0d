/*
 * Swaps a font's map on construction and restores it on destruction; both repeat one test, so font
 * and map must stay valid and unchanged meanwhile.
 */
#include "text/CTextColorMapSaver.h"

#include "text/CTextFont.h"

CTextColorMapSaver::CTextColorMapSaver(CTextFont *font, const CTextCharMap *map)
    : map_(map), font_(font) {
    if (Applies()) {
        previous_ = font_->GetColorMap();
        font_->GetColorMap() = *map_;
    }
}

CTextColorMapSaver::~CTextColorMapSaver() {
    if (Applies()) {
        font_->GetColorMap() = previous_;
    }
}

bool CTextColorMapSaver::Applies() const {
    return font_ != nullptr && map_ != nullptr && !map_->IsEmpty();
}
