#pragma once
// CTextColorMapSaver: installs a colour map on a font for the length of a scope and puts the
// font's previous map back afterwards. An empty map (or no font) changes nothing.

#include "text/CTextCharMap.h"

class CTextFont;

class CTextColorMapSaver {
public:
    CTextColorMapSaver(CTextFont *font, const CTextCharMap *map);
    ~CTextColorMapSaver();
    CTextColorMapSaver(const CTextColorMapSaver &) = delete;
    CTextColorMapSaver &operator=(const CTextColorMapSaver &) = delete;

private:
    bool Applies() const;

    CTextCharMap previous_;
    const CTextCharMap *map_;
    CTextFont *font_;
};
